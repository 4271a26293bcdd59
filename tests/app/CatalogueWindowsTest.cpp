// The inventory chooser, the template chooser and the naming dialog, driven through the program's
// windows as a person drives them; the message service answers the questions.
#include <gtest/gtest.h>

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <filesystem>

#include "app/Windows.h"
#include "designer/InventoryButton.h"
#include "engine/common/FileAccess.h"
#include "inventory/DesignPlacement.h"
#include "inventory/ElementKind.h"
#include "inventory/InventoryCatalogue.h"
#include "platform/ProgramFolder.h"
#include "platform/QtUserMessages.h"
#include "platform/ScriptedMessageService.h"
#include "tests/support/PersonInput.h"
#include "tests/support/TempFolder.h"

namespace app {
namespace {

namespace fs = std::filesystem;

// Starts the program's windows on an empty temporary folder, with scripted answers in place of
// message boxes. Tests first save the inventories they need, then go through menus, rows and
// buttons, and check the windows, the messages and the files on disk.
class CatalogueWindows : public ::testing::Test {
 protected:
  CatalogueWindows() {
    platform::ProgramFolder::EnsureLayout(root.Path(), nullptr);
    options.programFolder = root.Path();
    options.screenDpi = 96;
    windows = std::make_unique<AppWindows>(options);
    windows->frmMain().show();
  }

  // Saves an inventory (and its template) with a text and a drop-down element.
  void SaveInventory(const std::string& name) {
    inventory::DesignModel design;
    inventory::DesignPlacement::StartBlankDesign(design);
    inventory::DesignPlacement::PlaceElement(design, inventory::ekText, 8, 8, 2003);
    inventory::DesignPlacement::PlaceElement(design, inventory::ekDropDownDays, 8, 80, 2003);
    inventory::DesignPlacement::PlaceButtons(design, 400, 300);
    // Built over the main window's own Data(), so the inventory is written through the same object
    // the windows use.
    inventory::InventoryCatalogue catalogue(windows->frmMain().Data(), platform::QtUserMessages());
    // A failed save ends only this helper; the calling test runs on.
    ASSERT_EQ(catalogue.SaveDesignAsInventory(name, design), inventory::SaveOutcome::Saved);
  }

  // The tree is walked parent before child, so the rows read from the top folder down to the
  // entries of the listed one.
  static std::vector<std::string> Rows(QTreeWidget& list) {
    std::vector<std::string> rows;
    for (QTreeWidgetItemIterator it(&list); *it; ++it) rows.push_back((*it)->text(0).toStdString());
    return rows;
  }
  static QTreeWidgetItem* Row(QTreeWidget& list, const QString& text) { return testsupport::Row(list, text); }
  static void ClickRow(QTreeWidget& list, const QString& text, bool twice = false) {
    testsupport::ClickRow(list, text, twice);
  }
  // An empty string stands for no selection, so comparing with a row's name fails cleanly instead
  // of reading a missing item.
  QString SelectedRow(QTreeWidget& list) {
    const auto selected = list.selectedItems();
    return selected.isEmpty() ? QString() : selected.front()->text(0);
  }
  std::string DatabasePath() const { return root / "Database"; }

  // Declared first and so destroyed last, after the windows that use the folder.
  testsupport::TempFolder root;
  platform::ScopedScriptedMessages messages;
  MainWindowOptions options;
  std::unique_ptr<AppWindows> windows;
};

// Covers what the chooser lists, what OK does on a row that is no inventory, and the state of the
// main window after a double click opens one.
TEST_F(CatalogueWindows, TheInventoryChooserListsInventoriesAndOpensTheOneChosen) {
  SaveInventory("Coins");
  SaveInventory("Stamps");
  // A folder whose name only begins like Templates. It must still be listed, while Templates
  // itself must not.
  fs::create_directory(DatabasePath() + "/templates2");
  windows->frmMain().MenuAction("mnuOpen")->trigger();
  TfrmLoadInventory& chooser = windows->frmLoadInventory();
  ASSERT_TRUE(chooser.isVisible());
  EXPECT_EQ(chooser.windowTitle(), "Open an Inventory");
  EXPECT_EQ(chooser.Label().text(), "Select the folder/directory to open an Inventory");
  std::vector<std::string> rows = Rows(chooser.FolderList());
  // The rows before these are the path to the temporary folder, which differs between machines, so
  // only the last four are compared.
  EXPECT_EQ(std::vector<std::string>(rows.end() - 4, rows.end()),
            (std::vector<std::string>{"Database", "Coins", "Stamps", "templates2"}));
  EXPECT_EQ(std::count(rows.begin(), rows.end(), "Templates"), 0);

  // A row of the path chooses nothing: the listed folder is selected and Cancel takes the focus.
  ClickRow(chooser.FolderList(), "/");
  QTest::mouseClick(&chooser.OkButton(), Qt::LeftButton);
  EXPECT_TRUE(chooser.isVisible());
  EXPECT_EQ(SelectedRow(chooser.FolderList()), "Database");
  EXPECT_TRUE(messages->MessagesShown().empty());

  // The double click opens the inventory by itself, without OK.
  ClickRow(chooser.FolderList(), "Coins", /*twice=*/true);
  EXPECT_FALSE(chooser.isVisible());
  EXPECT_EQ(windows->frmMain().windowTitle(), "Coins");
  EXPECT_EQ(windows->frmInventory().InventoryName(), "Coins");
  EXPECT_EQ(windows->frmInventory().FormMode(), inventory::mdEdit);
  EXPECT_TRUE(windows->frmMain().Button("btnAdd")->isEnabled());
  // The design SaveInventory builds has a drop-down element, and this button is expected to be
  // enabled for it.
  EXPECT_TRUE(windows->frmMain().Button("btnEditDropdown")->isEnabled());
  EXPECT_FALSE(windows->frmMain().Button("btnBulkLoad")->isEnabled());
  EXPECT_TRUE(messages->MessagesShown().empty());
}

// Goes through the three outcomes of OK in delete mode in turn: a row that is no inventory, a
// question answered with No, and one answered with Yes.
TEST_F(CatalogueWindows, DeletingAnInventoryAsksFirstAndTheChooserStaysOpen) {
  SaveInventory("Coins");
  SaveInventory("Stamps");
  windows->frmMain().MenuAction("mnuDeleteInventory")->trigger();
  TfrmLoadInventory& chooser = windows->frmLoadInventory();
  EXPECT_EQ(chooser.windowTitle(), "Delete an Inventory");
  EXPECT_EQ(chooser.Label().text(), "Select the folder/directory to delete an Inventory");

  // The listed folder itself cannot be deleted. Unlike in open mode, where such a row is passed
  // over silently, a message appears here.
  ClickRow(chooser.FolderList(), "Database");
  QTest::mouseClick(&chooser.OkButton(), Qt::LeftButton);
  EXPECT_EQ(messages->MessagesShown(), std::vector<QString>{"You must select an Inventory to delete."});
  EXPECT_EQ(SelectedRow(chooser.FolderList()), "Database");

  // Answers must be queued before the click, because the question is asked and answered while the
  // click is being handled.
  messages->QueueAnswer(false);
  ClickRow(chooser.FolderList(), "Stamps");
  QTest::mouseClick(&chooser.OkButton(), Qt::LeftButton);
  ASSERT_EQ(messages->QuestionsAsked().size(), 1u);
  EXPECT_EQ(messages->QuestionsAsked()[0].title, "Delete Inventory?");
  EXPECT_EQ(messages->QuestionsAsked()[0].text,
            "You have requested to delete the Inventory named \"Stamps\" \nDo Wish to Continue?");
  EXPECT_TRUE(fs::exists(DatabasePath() + "/Stamps"));

  // The row is not clicked again: after No the selection is still on Stamps, so OK alone repeats
  // the request.
  messages->QueueAnswer(true);
  QTest::mouseClick(&chooser.OkButton(), Qt::LeftButton);
  EXPECT_FALSE(fs::exists(DatabasePath() + "/Stamps"));
  // SaveInventory wrote a template of the same name, and deleting the inventory must leave it
  // alone.
  EXPECT_TRUE(fs::exists(DatabasePath() + "/Templates/Stamps"));
  EXPECT_EQ(Row(chooser.FolderList(), "Stamps"), nullptr);
  EXPECT_TRUE(chooser.isVisible());

  QTest::keyClick(&chooser, Qt::Key_Escape);
  EXPECT_FALSE(chooser.isVisible());
  // Nothing was opened on the way, so the page for an open inventory stays disabled.
  EXPECT_FALSE(windows->frmMain().nbMainMenu()->isTabEnabled(TfrmMain::kPageOpen));
}

// Holds a lock on the inventory's table, expects the deletion to be refused with everything left
// in place, then releases the lock and expects the same click to succeed.
TEST_F(CatalogueWindows, AnInventoryAnotherProcessHasOpenIsNotDeleted) {
  SaveInventory("Stamps");
  // What another program's engine holds on a table it has open for writing.
  auto open = ff::PosixFiles().Open(DatabasePath() + "/Stamps/Inventory.FF2", ff::OpenMode::kReadOnly);
  // The lock belongs to this handle and must last through the first attempt; if it were not
  // obtained, the rest of the test would prove nothing.
  ASSERT_TRUE(open->TryLock(true));
  windows->frmMain().MenuAction("mnuDeleteInventory")->trigger();
  TfrmLoadInventory& chooser = windows->frmLoadInventory();
  // With Yes queued, the refusal below can only come from the lock and not from the answer.
  messages->QueueAnswer(true);
  ClickRow(chooser.FolderList(), "Stamps");
  QTest::mouseClick(&chooser.OkButton(), Qt::LeftButton);
  ASSERT_EQ(messages->MessagesShown().size(), 1u);
  // Only the beginning is compared, so the rest of the message may change without breaking this
  // test.
  EXPECT_TRUE(
      messages->MessagesShown()[0].startsWith("The inventory \"Stamps\" is open in the program or another process"));
  EXPECT_TRUE(fs::exists(DatabasePath() + "/Stamps/Inventory.FF2"));
  EXPECT_NE(Row(chooser.FolderList(), "Stamps"), nullptr);

  // Dropping the handle releases the lock. Stamps is still selected, so a new answer and another
  // click on OK are enough.
  open.reset();
  messages->QueueAnswer(true);
  QTest::mouseClick(&chooser.OkButton(), Qt::LeftButton);
  EXPECT_FALSE(fs::exists(DatabasePath() + "/Stamps"));
}

// Uses one chooser window for both jobs: loading a template into the design form, then, reopened
// from another menu entry, deleting that template. The titles and labels are checked each time
// because they change with the mode.
TEST_F(CatalogueWindows, TheTemplateChooserStartsADesignAndDeletesTemplates) {
  SaveInventory("Coins");
  windows->frmMain().MenuAction("mnuCreateTemplate")->trigger();
  TfrmLoadTemplate& chooser = windows->frmLoadTemplate();
  EXPECT_EQ(windows->frmMain().windowTitle(), "Create an Inventory from a Template");
  EXPECT_EQ(chooser.windowTitle(), "Load a Design Template");
  EXPECT_EQ(chooser.Label().text(), "Select the folder/directory to open a Template");
  std::vector<std::string> rows = Rows(chooser.FolderList());
  // Here the listed folder is Templates, so Coins is the template and not the inventory of the
  // same name.
  EXPECT_EQ(std::vector<std::string>(rows.end() - 3, rows.end()),
            (std::vector<std::string>{"Database", "Templates", "Coins"}));
  ClickRow(chooser.FolderList(), "Database");
  QTest::mouseClick(&chooser.OkButton(), Qt::LeftButton);
  // OK on a row of the path loads nothing and puts the selection back on the listed folder.
  EXPECT_EQ(SelectedRow(chooser.FolderList()), "Templates");
  ClickRow(chooser.FolderList(), "Coins");
  QTest::mouseClick(&chooser.OkButton(), Qt::LeftButton);
  EXPECT_FALSE(chooser.isVisible());
  // Loading a template gives a design that can still be changed, unlike opening an inventory,
  // which puts the form in edit mode.
  EXPECT_EQ(windows->frmInventory().FormMode(), inventory::mdDesign);
  EXPECT_EQ(windows->frmInventory().ElementList().size(), 6u);
  EXPECT_EQ(windows->frmMain().nbMainMenu()->currentIndex(), TfrmMain::kPageElements);

  windows->frmMain().MenuAction("mnuDeleteTemplate")->trigger();
  EXPECT_EQ(chooser.windowTitle(), "Delete an Template");
  EXPECT_EQ(chooser.Label().text(), "Select the folder/directory to delete a Template");
  ClickRow(chooser.FolderList(), "Templates");
  QTest::mouseClick(&chooser.OkButton(), Qt::LeftButton);
  EXPECT_EQ(messages->MessagesShown(), std::vector<QString>{"You must select a Template to delete."});
  messages->QueueAnswer(true);
  ClickRow(chooser.FolderList(), "Coins");
  QTest::mouseClick(&chooser.OkButton(), Qt::LeftButton);
  // Exactly one question in all, which also shows that the refused click on Templates asked none.
  ASSERT_EQ(messages->QuestionsAsked().size(), 1u);
  EXPECT_EQ(messages->QuestionsAsked()[0].title, "Delete Template?");
  EXPECT_EQ(messages->QuestionsAsked()[0].text,
            "You have requested to delete the Template named \"Coins\" \nDo Wish to Continue?");
  EXPECT_FALSE(fs::exists(DatabasePath() + "/Templates/Coins"));
  // The reverse of deleting an inventory: the template goes and the inventory of the same name
  // stays.
  EXPECT_TRUE(fs::exists(DatabasePath() + "/Coins"));
  QTest::mouseClick(&chooser.CancelButton(), Qt::LeftButton);
  EXPECT_FALSE(chooser.isVisible());
}

// The naming dialog over a design loaded from the template "Coins".
class NamingDialog : public CatalogueWindows {
 protected:
  // Takes the whole way to the dialog: save an inventory with its template, load the template by
  // double click, show the design form and press its Save button. Since this is a constructor, the
  // final check is an EXPECT, as a fatal assertion cannot be used here.
  NamingDialog() {
    SaveInventory("Coins");
    windows->frmMain().MenuAction("mnuCreateTemplate")->trigger();
    ClickRow(windows->frmLoadTemplate().FolderList(), "Coins", /*twice=*/true);
    designer::TfrmInventory& form = windows->frmInventory();
    form.show();
    QTest::mouseClick(form.SaveButton(), Qt::LeftButton);
    dialog = &windows->frmSaveInventory();
    // A control reports the keyboard focus only in the active window, and the tests below check
    // hasFocus().
    dialog->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(dialog));
  }

  // Selecting everything first makes the new text replace what the field held, so Type can be
  // called on a field that is not empty.
  void Type(const QString& text) {
    dialog->NameField().setFocus();
    dialog->NameField().selectAll();
    QTest::keyClicks(&dialog->NameField(), text);
  }

  // Belongs to windows; the fixture only keeps the pointer.
  TfrmSaveInventory* dialog = nullptr;
};

// The click on Save also takes the focus out of the field, so the name could be tested twice.
// Comparing the whole message list shows that the person is told once.
TEST_F(NamingDialog, ARefusedCharacterIsNamedOnceAndNothingIsSaved) {
  ASSERT_TRUE(dialog->isVisible());
  EXPECT_EQ(dialog->windowTitle(), "Save Inventory");
  EXPECT_TRUE(dialog->NameField().text().isEmpty());
  Type("Old.Coins");
  QTest::mouseClick(&dialog->SaveButton(), Qt::LeftButton);
  EXPECT_EQ(messages->MessagesShown(),
            std::vector<QString>{"This is not a valid name.\nThe character \".\" is not allowed."});
  // The name is tested before the question about saving, so a refused name never reaches it.
  EXPECT_TRUE(messages->QuestionsAsked().empty());
  EXPECT_TRUE(dialog->NameField().hasFocus());
  EXPECT_TRUE(dialog->isVisible());
  EXPECT_FALSE(fs::exists(DatabasePath() + "/Old.Coins"));
}

// Checks that the name is not tested only on leaving the field: with the focus already on Cancel,
// Save must still refuse it.
TEST_F(NamingDialog, SaveChecksTheNameWhateverTheFocusOrder) {
  Type("Old.Coins");
  // The Enter key moves on to Cancel, which does not test the name...
  QTest::keyClick(&dialog->NameField(), Qt::Key_Return);
  EXPECT_TRUE(dialog->CancelButton().hasFocus());
  EXPECT_TRUE(messages->MessagesShown().empty());
  // ...so Save, reached from Cancel rather than from the field, tests it itself.
  QTest::mouseClick(&dialog->SaveButton(), Qt::LeftButton);
  EXPECT_EQ(messages->MessagesShown(),
            std::vector<QString>{"This is not a valid name.\nThe character \".\" is not allowed."});
  EXPECT_TRUE(messages->QuestionsAsked().empty());
  EXPECT_FALSE(fs::exists(DatabasePath() + "/Old.Coins"));
}

// A name of blanks alone counts as no name and gets a message of its own, not the one about a
// refused character.
TEST_F(NamingDialog, ABlankNameIsRefused) {
  Type("   ");
  QTest::mouseClick(&dialog->SaveButton(), Qt::LeftButton);
  EXPECT_EQ(messages->MessagesShown(), std::vector<QString>{"Please type a name for the Inventory."});
  EXPECT_TRUE(messages->QuestionsAsked().empty());
}

// The blanks around the typed name are dropped and the one inside is kept, so the folders checked
// below are called "New Coins".
TEST_F(NamingDialog, SaveAsksOnceMoreThenBuildsTheInventoryAndItsTemplate) {
  Type("  New Coins ");
  messages->QueueAnswer(false);
  QTest::mouseClick(&dialog->SaveButton(), Qt::LeftButton);
  ASSERT_EQ(messages->QuestionsAsked().size(), 1u);
  EXPECT_EQ(messages->QuestionsAsked()[0].title, "Are You Sure?");
  EXPECT_EQ(messages->QuestionsAsked()[0].text,
            "Once this Inventory is saved no changes can be made\nto the design/layout, do you want to continue?");
  // After No the focus rests on Cancel, the dialog stays open and nothing has been written.
  EXPECT_TRUE(dialog->CancelButton().hasFocus());
  EXPECT_FALSE(fs::exists(DatabasePath() + "/New Coins"));

  // The name is still in the field, so pressing Save again is enough.
  messages->QueueAnswer(true);
  QTest::mouseClick(&dialog->SaveButton(), Qt::LeftButton);
  EXPECT_FALSE(dialog->isVisible());
  EXPECT_TRUE(fs::exists(DatabasePath() + "/New Coins/InventoryDef.FF2"));
  EXPECT_TRUE(fs::exists(DatabasePath() + "/Templates/New Coins/InventoryDef.FF2"));
  EXPECT_FALSE(windows->frmInventory().isVisible());
  // Once saved, the design form is closed and left without a mode, so no design remains in
  // progress.
  EXPECT_EQ(windows->frmInventory().FormMode(), inventory::mdNone);
  // The new inventory is a template too.
  windows->frmMain().MenuAction("mnuCreateTemplate")->trigger();
  EXPECT_NE(Row(windows->frmLoadTemplate().FolderList(), "New Coins"), nullptr);
}

// The name is already taken by the inventory the fixture saved, so a second question follows the
// usual one.
TEST_F(NamingDialog, OverwritingAsksAndNoLeavesTheInventoryAsItWas) {
  // The file exists before and after in either case, so its time of last change is what shows
  // whether it was rewritten.
  const auto stamp = fs::last_write_time(DatabasePath() + "/Coins/InventoryDef.FF2");
  Type("Coins");
  // Answers are used in the order they were queued: Yes to saving at all, then No to overwriting.
  messages->QueueAnswer(true);
  messages->QueueAnswer(false);
  QTest::mouseClick(&dialog->SaveButton(), Qt::LeftButton);
  ASSERT_EQ(messages->QuestionsAsked().size(), 2u);
  EXPECT_EQ(messages->QuestionsAsked()[1].text,
            "You are about to overwrite\na current inventory named Coins\nDo Wish to Continue?");
  EXPECT_EQ(fs::last_write_time(DatabasePath() + "/Coins/InventoryDef.FF2"), stamp);
  // No to overwriting leads back to the design, which is still loaded and can be saved under
  // another name.
  EXPECT_EQ(windows->frmInventory().FormMode(), inventory::mdDesign);
  // focusWidget() names the control that holds the focus within the form, even if the form is not
  // the active window.
  EXPECT_EQ(windows->frmInventory().focusWidget(), windows->frmInventory().SaveButton());
}

}  // namespace
}  // namespace app
