// A design made from nothing the way a person makes one: menus, buttons, presses and drags on the
// form, keys in the dialogs; then the inventory and template folders it leaves on disk.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <algorithm>
#include <filesystem>
#include <set>

#include "app/Windows.h"
#include "designer/InventoryButton.h"
#include "designer/NumericEntryField.h"
#include "engine/client/TffTable.h"
#include "inventory/DefinitionRow.h"
#include "inventory/ElementKind.h"
#include "inventory/InventoryTableLayouts.h"
#include "platform/ProgramFolder.h"
#include "platform/ScriptedMessageService.h"
#include "tests/support/DesignInput.h"
#include "tests/support/ModalDialogs.h"
#include "tests/support/RecordedMessages.h"
#include "tests/support/TempFolder.h"

namespace app {
namespace {

using designer::TfrmCSetup;
using designer::TfrmSetDLType;
using inventory::DefinitionRow;
using inventory::DefinitionRows;
namespace fs = std::filesystem;

using testsupport::Click;
using testsupport::PressEnter;
// No widget is named here: the keys go to whichever field has the focus, so the dialog must be
// open and active before this is called.
void Type(const QString& keys) { testsupport::TypeOver(keys); }

// The folder's entries in upper case (file names are matched without regard to case), folders
// marked with a trailing "/".
std::set<std::string> Entries(const fs::path& folder) {
  // A set makes the comparison independent of the order in which the directory is walked, which
  // the standard leaves open. Subfolders are listed but not entered, and a folder that does not
  // exist makes the iterator throw.
  std::set<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    names.insert(QString::fromStdString(entry.path().filename().string()).toUpper().toStdString() +
                 (entry.is_directory() ? "/" : ""));
  return names;
}

// Gives two sets of rows the same order so they can be compared as lists. Tab order alone is not
// enough, because an element shares it with its label: the picture, its label and its menu all
// have 16, and the type then decides.
DefinitionRows Sorted(DefinitionRows rows) {
  std::sort(rows.begin(), rows.end(), [](const DefinitionRow& a, const DefinitionRow& b) {
    return std::tie(a.tabOrder, a.type, a.name) < std::tie(b.tabOrder, b.type, b.name);
  });
  return rows;
}

// Starts the whole program on an empty temporary folder for each test, so whatever a test finds on
// disk was put there by the start-up or by its own steps.
class DesignWalkthrough : public ::testing::Test {
 protected:
  DesignWalkthrough() {
    // The folder layout is made before the windows, which are given the same folder as their
    // program folder.
    platform::ProgramFolder::EnsureLayout(root.Path(), nullptr);
    options.programFolder = root.Path();
    options.screenDpi = 96;
    options.helpDocument = QString::fromStdString(root / "QuilrHelp.html");
    windows = std::make_unique<AppWindows>(options);
    windows->frmMain().show();
  }

  TfrmMain& Main() { return windows->frmMain(); }
  designer::TfrmInventory& Form() { return windows->frmInventory(); }

  void ChooseMenu(const char* menu, const char* submenu, const char* item) {
    testsupport::ChooseMenu(Main(), menu, submenu, item);
  }
  void PlaceAndSetUp(const char* button, QPoint at, std::function<void(TfrmCSetup&)> setUp) {
    testsupport::PlaceAndSetUp(Main(), Form(), button, at, std::move(setUp));
  }
  void Drag(const QString& name, QPoint to) { testsupport::DragNamed(Form(), name, to); }
  void DragElement(designer::InventoryElement& element, QPoint to) { testsupport::DragElement(Form(), element, to); }

  // Reads a design back from disk through the program's own data connection. That connection stays
  // on the given folder afterwards, so a caller that wants another folder must connect again.
  DefinitionRows StoredRows(const fs::path& folder) {
    EXPECT_TRUE(Main().Data().ConnectInventoryFolder(folder.string()));
    testsupport::RecordedMessages recorded;
    inventory::InventoryDefinition definition = Main().Data().Definition(recorded);
    definition.SelectDefinitionFile("InventoryDef.FF2");
    std::optional<DefinitionRows> rows = definition.ReadDefinition();
    EXPECT_TRUE(rows.has_value());
    // A gtest ASSERT cannot be used in a function that returns a value, so a failed read is
    // reported by the EXPECT above and yields no rows, which makes the caller's comparison fail
    // too.
    return rows.value_or(DefinitionRows{});
  }

  // The order of these members matters: they are destroyed in reverse, so the windows go first,
  // while the scripted messages and the temporary folder still exist.
  testsupport::TempFolder root;
  platform::ScopedScriptedMessages messages;
  MainWindowOptions options;
  std::unique_ptr<AppWindows> windows;
};

TEST_F(DesignWalkthrough, ABlankDesignOfEveryKindIsSavedAsAnInventoryAndATemplate) {
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Main()));
  ChooseMenu("File", "Create", "mnuCreateBlank");
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form()));
  EXPECT_EQ(Main().windowTitle(), "Create an Inventory");
  EXPECT_EQ(Main().nbMainMenu()->currentIndex(), TfrmMain::kPageElements);
  EXPECT_TRUE(Main().nbMainMenu()->isTabEnabled(TfrmMain::kPageElements));
  EXPECT_TRUE(Form().windowTitle().startsWith("Design an Inventory    Current Width = "));

  // Builds the steps for one setup dialog. The strings are captured by copy because the returned
  // function runs later, when the dialog opens. An empty length or tab order means that field
  // keeps what the dialog offers.
  auto named = [](const QString& name, const QString& length = {}, const QString& tabOrder = {}) {
    return [=](TfrmCSetup& dialog) {
      Type(name);
      if (!length.isEmpty()) {
        PressEnter();
        Type(length);
      }
      if (!tabOrder.isEmpty()) {
        PressEnter();
        // With no length typed, Enter from the name may land on the length field, and a second
        // Enter is then needed to pass it. For "Notes", without this step, the "2" could be typed
        // as a length.
        if (QApplication::focusWidget() == static_cast<QWidget*>(&dialog.nfLength())) PressEnter();
        Type(tabOrder);
      }
      Click(dialog.btnSave());
    };
  };
  // The point clicked becomes the label's corner, moved to the nearest multiple of 8: {13, 21} is
  // stored as 16, 24 in the rows expected below.
  PlaceAndSetUp("btnText", {13, 21}, named("Title", "20"));
  PlaceAndSetUp("btnMoney", {16, 96}, named("Price"));
  PlaceAndSetUp("btnQty", {16, 168}, named("Count"));
  PlaceAndSetUp("btnDate", {16, 240}, named("Bought"));
  PlaceAndSetUp("btnTime", {16, 320}, named("At"));
  // The handler is set before the click that opens the dialog, since a modal dialog keeps that
  // click from returning until it is closed.
  testsupport::WhenModal<TfrmSetDLType>([](TfrmSetDLType& dialog) {
    Click(dialog.Item(2), {7, dialog.Item(2).height() / 2});
    Click(dialog.btnOK());
  });
  Click(*Main().Button("btnDropdown"));
  // The drop-down needs two dialogs: the list type when its button is pressed, then the usual
  // setup once the form is clicked. This second handler must therefore be in place before the
  // click on the form.
  testsupport::WhenModal<TfrmCSetup>(named("Month", "12"));
  Click(Form(), {16, 400});
  PlaceAndSetUp("btnMemo", {320, 16}, named("Notes", {}, "2"));
  PlaceAndSetUp("btnPicture", {320, 160}, named("Photo"));
  // Two buttons, seven elements with a label each, and the picture with its label and its menu: 2
  // + 14 + 3 = 19.
  ASSERT_EQ(Form().ElementList().size(), 19u);
  EXPECT_TRUE(messages->MessagesShown().empty());

  // Drags snap to the same multiples of 8: {203, 45} ends at 200, 48. A point halfway between two
  // goes to the lower one, so {140, 190} ends at 136, 192. The labels stay where they were placed.
  Drag("Title", {203, 45});
  Drag("Price", {99, 124});
  Drag("Count", {140, 190});
  Drag("Bought", {16, 277});
  Drag("At", {24, 344});
  Drag("Month", {32, 432});
  Drag("Notes", {328, 48});
  Drag("Photo", {339, 186});
  DragElement(*Form().ElementList()[18], {320, 320});  // the picture's menu

  // The size is taken while the form is still on screen, because saving hides it; the expected
  // button positions are worked out from it.
  const QSize outer = Form().frameGeometry().size();
  // The answer is queued first because the question is asked during the click on Save.
  messages->QueueAnswer(true);
  Click(*Form().SaveButton());
  TfrmSaveInventory& naming = windows->frmSaveInventory();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&naming));
  Type("Jugs");
  Click(naming.SaveButton());

  ASSERT_EQ(messages->QuestionsAsked().size(), 1u);
  EXPECT_EQ(messages->QuestionsAsked()[0].title, "Are You Sure?");
  EXPECT_TRUE(messages->MessagesShown().empty());
  EXPECT_FALSE(Form().isVisible());
  EXPECT_FALSE(Main().nbMainMenu()->isTabEnabled(TfrmMain::kPageElements));
  EXPECT_EQ(Main().windowTitle(), "Pellworth Inventory") << "no design is under way any more";

  const fs::path inventory = fs::path(root.Path()) / "Database" / "Jugs";
  const fs::path templ = fs::path(root.Path()) / "Database" / "Templates" / "Jugs";
  // "IMAGES.FF2" is a table and "IMAGES/" a folder. The template has neither, nor a record table:
  // only the definition and the drop-down's list.
  const std::set<std::string> inventoryFiles = {"FFSTRAN.CFG", "IMAGES.FF2",       "INVENTORY.FF2",
                                                "IMAGES/",     "INVENTORYDEF.FF2", "MONTH.FF2"};
  EXPECT_EQ(Entries(inventory), inventoryFiles);
  const std::set<std::string> templateFiles = {"INVENTORYDEF.FF2", "MONTH.FF2"};
  EXPECT_EQ(Entries(templ), templateFiles);

  using namespace designer;

  using namespace inventory;
  // The buttons are placed from the right and lower edges of the window with its frame, so their
  // positions are computed rather than written as fixed numbers. Cancel stands another 75 to the
  // left of Save.
  const int saveX = outer.width() - 75, buttonY = outer.height() - 58;
  // Tab orders: the memo was moved to 2, before everything but the buttons; the buttons then
  // went after the last element.
  const DefinitionRows expected = {
      {ekMemo, "Notes", 0, 328, 48, 210, 89, 0},
      {ekLabel, "Notes", 0, 320, 16, 65, 16, 0},
      {ekText, "Title", 20, 200, 48, 170, 24, 2},
      {ekLabel, "Title", 0, 16, 24, 65, 16, 2},
      {ekMoney, "Price", 9, 96, 120, 76, 24, 4},
      {ekLabel, "Price", 0, 16, 96, 65, 16, 4},
      {ekQuantity, "Count", 6, 136, 192, 51, 24, 6},
      {ekLabel, "Count", 0, 16, 168, 65, 16, 6},
      {ekDate, "Bought", 0, 16, 280, 130, 24, 8},
      {ekLabel, "Bought", 0, 16, 240, 65, 16, 8},
      {ekTime, "At", 0, 24, 344, 130, 24, 10},
      {ekLabel, "At", 0, 16, 320, 65, 16, 10},
      {ekDropDown, "Month", 12, 32, 432, 102, 24, 12},
      {ekLabel, "Month", 0, 16, 400, 65, 16, 12},
      {ekPicture, "Photo", 0, 336, 184, 174, 116, 16},
      {ekLabel, "Photo", 0, 320, 160, 65, 16, 16},
      {ekPictureMenu, "Photo", 0, 320, 320, 210, 57, 16},
      {ekButton, "Save", 0, saveX, buttonY, 65, 25, 17},
      {ekButton, "Cancel", 0, saveX - 75, buttonY, 65, 25, 18},
  };
  const DefinitionRows stored = Sorted(StoredRows(inventory));
  EXPECT_EQ(stored, Sorted(expected));
  // The template must hold the very same rows. This read moves the connection to the template
  // folder, which is why the inventory folder is connected again before its table is opened.
  EXPECT_EQ(Sorted(StoredRows(templ)), stored);

  // The record table: ID, then a column per data element in tab order.
  ASSERT_TRUE(Main().Data().ConnectInventoryFolder(inventory.string()));
  ff::TffTable table;
  table.SetDatabaseName("dbInventory");
  table.SetSessionName("sInventory");
  table.SetTableName(kInventoryTable);
  table.Open();
  const ff::TffDataDictionary& dict = *table.Dictionary();
  // Units of 0 mean the size is not checked for that column. Labels, buttons and the picture have
  // no column here.
  struct Column {
    const char* name;
    ff::TffFieldType type;
    int units;
  } columns[] = {{"ID", ff::fftInt32, 0},       {"Notes", ff::fftBLOBMemo, 0},    {"Title", ff::fftNullAnsiStr, 20},
                 {"Price", ff::fftCurrency, 9}, {"Count", ff::fftInt32, 6},       {"Bought", ff::fftDateTime, 0},
                 {"At", ff::fftDateTime, 0},    {"Month", ff::fftNullAnsiStr, 12}};
  // This has to stop the test on a mismatch, because the loop runs to the dictionary's count and
  // would read past the end of the array if there were more fields.
  ASSERT_EQ(dict.FieldCount(), static_cast<int>(std::size(columns)));
  for (int i = 0; i < dict.FieldCount(); ++i) {
    EXPECT_EQ(dict.Field(i).name, columns[i].name);
    EXPECT_EQ(dict.Field(i).type, columns[i].type) << columns[i].name;
    if (columns[i].units > 0) {
      EXPECT_EQ(dict.Field(i).units, columns[i].units) << columns[i].name;
    }
  }
  table.Close();

  // The drop-down's list table starts with the Months list.
  table.SetTableName("Month");
  table.SetIndexName("");
  table.Open();
  std::vector<std::string> items;
  // The items are kept in the order the table gives them, so the comparison checks the sequence of
  // the months as well as their names.
  for (table.First(); !table.Eof(); table.Next()) items.push_back(table.FieldByName("Item").AsString());
  table.Close();
  const std::vector<std::string> months = {"Jan",  "Feb", "Mar",  "April", "May", "June",
                                           "July", "Aug", "Sept", "Oct",   "Nov", "Dec"};
  EXPECT_EQ(items, months);
}

TEST_F(DesignWalkthrough, TheElementsPageDeleteDeletesTheSelectedElementAndANewDesignStartsEmpty) {
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Main()));
  ChooseMenu("File", "Create", "mnuCreateBlank");
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&Form()));
  // Saving without typing keeps the names the dialog offers. They follow the place in the element
  // list: after the two buttons the text field is third, "Text Field 3", its label is fourth, and
  // the memo is fifth, "Memo 5".
  PlaceAndSetUp("btnText", {16, 16}, [](TfrmCSetup& dialog) { Click(dialog.btnSave()); });
  PlaceAndSetUp("btnMemo", {16, 96}, [](TfrmCSetup& dialog) { Click(dialog.btnSave()); });
  ASSERT_EQ(Form().ElementList().size(), 6u);

  // Nothing is selected yet, so this click brings only the message and asks no question. The drag
  // that follows is what selects the text field for the second click.
  Click(*Main().Button("btnDeleteElement"));
  Drag("Text Field 3", {16, 40});
  messages->QueueAnswer(true);
  Click(*Main().Button("btnDeleteElement"));
  ASSERT_EQ(messages->MessagesShown().size(), 1u);
  EXPECT_EQ(messages->MessagesShown()[0], "No Element selected to delete.");
  ASSERT_EQ(messages->QuestionsAsked().size(), 1u);
  EXPECT_EQ(messages->QuestionsAsked()[0].text, "You have requested to delete Text Field 3.\nAre You Sure?");
  // The text field took its label with it, 6 - 2 = 4, and the memo kept its name although it moved
  // up in the list.
  ASSERT_EQ(Form().ElementList().size(), 4u);
  EXPECT_EQ(Form().ElementList()[3]->ElementName(), "Memo 5");

  // Starting again while a design is open drops its elements and leaves only the two buttons, with
  // Save first.
  ChooseMenu("File", "Create", "mnuCreateBlank");
  ASSERT_EQ(Form().ElementList().size(), 2u);
  EXPECT_EQ(Form().SaveButton(), Form().ElementList()[0].get());
}

}  // namespace
}  // namespace app
