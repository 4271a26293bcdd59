/*
 * Runs the inventory form against definition files written to a temporary folder and checks what
 * it builds from them. The fixture lays out the program folder, records the messages shown, and
 * stands in for the main window with a stub that logs the caption and states it is given.
 * SaveCoins stores a design through the catalogue; a test then opens it for editing or as a
 * template and inspects the elements, geometry and logged states. The form and the tests work on
 * one shared database object, main.data, so connecting or releasing it affects both.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "designer/Inventory.h"
#include "designer/InventoryButton.h"
#include "designer/InventoryComboBox.h"
#include "designer/InventoryLabel.h"
#include "designer/InventoryMenu.h"
#include "designer/InventoryPicture.h"
#include "designer/InventoryPictureP.h"
#include "designer/MainWindowLink.h"
#include "inventory/DesignPlacement.h"
#include "inventory/ElementKind.h"
#include "inventory/InventoryCatalogue.h"
#include "inventory/InventoryDatabase.h"
#include "platform/ProgramFolder.h"
#include "platform/QtUserMessages.h"
#include "platform/ScriptedMessageService.h"
#include "tests/support/TempFolder.h"

namespace designer {
namespace {

// The main window as the form sees it: the database objects, a caption and the states it was put in.
struct MainStub : MainWindowLink {
  explicit MainStub(const std::string& root) : data(root) {}
  // Hands out a reference to the member, so whatever a test does to main.data happens to the
  // object the form uses.
  inventory::InventoryDatabase& Data() override { return data; }
  // The opened form is expected to put its top edge at this height, y = 120.
  int MainWindowHeight() const override { return 120; }
  void SetMainCaption(const QString& text) override { caption = text; }
  void ShowClosedState() override { states.push_back("closed"); }
  void ShowAddingState() override { states.push_back("adding"); }
  void ShowFindingState() override { states.push_back("finding"); }
  void ShowDesignState() override { states.push_back("designing"); }
  void ShowOpenState() override { states.push_back("open"); }

  inventory::InventoryDatabase data;
  QString caption;
  // Kept in call order, so a test can check the whole sequence or just the last state reached.
  std::vector<std::string> states;
};

struct FormFixture : ::testing::Test {
  // The members are already built when this body runs, so the stub and the form must be
  // constructible before the folder layout exists.
  FormFixture() { platform::ProgramFolder::EnsureLayout(root.Path(), nullptr); }

  // Saves "Coins": a free label, Serial No (text, 20), Price (money), Month (months list) and a
  // picture, as the naming dialog saves a design.
  inventory::DesignModel SaveCoins() {
    inventory::DesignModel design;
    inventory::DesignPlacement::StartBlankDesign(design);
    design.Add({.kind = inventory::ekLabel, .name = "Loose note", .xLoc = 300, .yLoc = 8, .width = 65, .height = 16});
    // PlaceElement returns the element's index in the design. The element holds the index of its
    // label in turn, and rename follows that link.
    const int text = inventory::DesignPlacement::PlaceElement(design, inventory::ekText, 8, 8, 2003);
    const int money = inventory::DesignPlacement::PlaceElement(design, inventory::ekMoney, 8, 80, 2003);
    const int month = inventory::DesignPlacement::PlaceElement(design, inventory::ekDropDownMonths, 8, 160, 2003);
    const int picture = inventory::DesignPlacement::PlaceElement(design, inventory::ekPicture, 300, 80, 2003);
    // An element and its label are separate items with a name each, so both must be renamed; the
    // opened form is expected to show the same name on the pair.
    auto rename = [&](int element, const std::string& name) {
      design.Item(element).name = name;
      design.Item(design.Item(element).label).name = name;
    };
    rename(text, "Serial No");
    // Text fields take 8.5 pixels a character, so 20 characters give 170. A different stored width
    // would not survive loading, because the field sets its own width from its length, and the
    // round-trip comparison would fail.
    design.Item(text).length = 20;
    design.Item(text).width = 170;
    rename(money, "Price");
    rename(month, "Month");
    rename(picture, "Photo");
    // A loaded menu takes its picture's name.
    design.Item(design.Item(picture).menu).name = "Photo";
    inventory::DesignPlacement::PlaceButtons(design, 600, 400);
    inventory::InventoryCatalogue catalogue(main.data, platform::QtUserMessages());
    // EXPECT and not ASSERT: a fatal assertion returns without a value, which does not compile in
    // a function that returns the design.
    EXPECT_EQ(catalogue.SaveDesignAsInventory("Coins", design), inventory::SaveOutcome::Saved);
    return design;
  }

  template <class Element>
  std::vector<Element*> ElementsOf() const {
    // Holds borrowed pointers in list order. They are valid only as long as the form keeps those
    // elements.
    std::vector<Element*> found;
    for (const auto& element : form.ElementList())
      if (auto* e = dynamic_cast<Element*>(element.get())) found.push_back(e);
    return found;
  }

  // Declaration order matters. Members are destroyed in reverse, so the form goes before the stub
  // it refers to, and the database inside the stub goes before its folder.
  testsupport::TempFolder root;
  MainStub main{root.Path()};
  platform::ScopedScriptedMessages messages;
  TfrmInventory form{main};
};

// What the stored rows say of an element, less its tab order (the free labels shift it on reload).
std::vector<std::tuple<int, std::string, int, int, int, int, int>> Layout(const inventory::DefinitionRows& rows) {
  std::vector<std::tuple<int, std::string, int, int, int, int, int>> out;
  for (const inventory::DefinitionRow& row : rows)
    out.emplace_back(row.type, row.name, row.length, row.xLoc, row.yLoc, row.width, row.height);
  // Sorting makes the comparison independent of row order. Duplicate rows are kept, so a missing
  // or doubled row still shows up.
  std::sort(out.begin(), out.end());
  return out;
}

TEST_F(FormFixture, AnOpenedInventoryHasEachElementWithItsLabelAndTheButtonsLast) {
  SaveCoins();
  ASSERT_TRUE(form.OpenInventory("Coins", inventory::mdEdit));
  EXPECT_EQ(main.caption, "Coins");
  EXPECT_EQ(form.windowTitle(), "Coins");
  EXPECT_EQ(main.states, std::vector<std::string>{"open"});
  EXPECT_EQ(form.InventoryFolder(), root / "Database/Coins");
  EXPECT_EQ(form.ImagesFolder(), root / "Database/Coins/Images");

  std::vector<QString> order;
  for (const auto& element : form.ElementList()) order.push_back(element->ElementName());
  // Eleven names: five labels, four entry elements and two buttons. "Photo" comes twice, for the
  // label and a single picture element, so in edit mode the menu is not listed as an element of
  // its own.
  EXPECT_EQ(order, (std::vector<QString>{"Loose note", "Serial No", "Serial No", "Price", "Price", "Month", "Month",
                                         "Photo", "Photo", "Save", "Cancel"}));
  const auto labels = ElementsOf<TInventoryLabel>();
  ASSERT_EQ(labels.size(), 5u);
  for (const auto& element : form.ElementList()) {
    if (dynamic_cast<TInventoryLabel*>(element.get()) || dynamic_cast<TInventoryButton*>(element.get())) continue;
    // Fatal, because the following checks dereference the label.
    ASSERT_NE(element->AttachedLabel(), nullptr) << element->ElementName().toStdString();
    EXPECT_EQ(element->AttachedLabel()->ElementName(), element->ElementName());
    // The label sits 24 pixels above its element: a label at y = 8 belongs to a field at y = 32.
    EXPECT_EQ(element->AttachedLabel()->YLoc() + 24, element->YLoc());
    EXPECT_NE(element->AttachedLabel(), labels.front()) << "the free label is attached to nothing";
  }
  ASSERT_NE(form.SaveButton(), nullptr);
  ASSERT_NE(form.CancelButton(), nullptr);
  EXPECT_EQ(form.SaveButton()->ElementName(), "Save");
  EXPECT_TRUE(form.HasPicture());
  EXPECT_TRUE(form.HasDropDown());
  ASSERT_NE(form.PictureElement(), nullptr);
  EXPECT_EQ(form.PictureElement()->size(), QSize(174, 116));
  ASSERT_EQ(ElementsOf<TInventoryComboBox>().size(), 1u);
  EXPECT_EQ(ElementsOf<TInventoryComboBox>()[0]->Items().size(), 12);
  // Sized around its layout, just below the main window.
  EXPECT_EQ(form.pos(), QPoint(1, 120));
  // QRect::right() is left + width - 1, hence the + 1 to reach the real edge. A button at x = 200
  // that is 65 wide gives 264 + 1 + 12 = 277 for the form.
  EXPECT_EQ(form.width(), form.SaveButton()->geometry().right() + 1 + 12);
  EXPECT_EQ(form.height(), form.SaveButton()->geometry().bottom() + 1 + 35);
  EXPECT_TRUE(messages->MessagesShown().empty());
}

TEST_F(FormFixture, ATemplateLoadsForDesignAndSavesBackTheSameLayout) {
  SaveCoins();
  main.data.ReleaseDatabase();
  ASSERT_TRUE(form.OpenTemplateForDesign("Coins"));
  EXPECT_EQ(form.FormMode(), inventory::mdDesign);
  EXPECT_EQ(main.states, std::vector<std::string>{"designing"});
  // In design mode the picture and its menu are two separate elements, unlike in edit mode.
  EXPECT_EQ(ElementsOf<TInventoryPicture>().size(), 1u);
  EXPECT_EQ(ElementsOf<TInventoryMenu>().size(), 1u);
  EXPECT_EQ(ElementsOf<TInventoryPictureP>().size(), 0u);
  // Free labels and buttons have no attached label and are passed over. An attached label has to
  // carry the tab order of the element it belongs to.
  for (const auto& element : form.ElementList())
    if (auto* label = element->AttachedLabel()) {
      EXPECT_EQ(label->OwnerTabOrder(), element->TabOrder());
    }
  ASSERT_EQ(ElementsOf<TInventoryComboBox>().size(), 1u);
  EXPECT_EQ(ElementsOf<TInventoryComboBox>()[0]->Items().front(), "Jan");

  main.data.ConnectInventoryFolder(root / "Database/Coins");
  inventory::InventoryDefinition definition = main.data.Definition(platform::QtUserMessages());
  definition.SelectDefinitionFile("InventoryDef.FF2");
  // These rows come from the table on disk and the snapshot from the form's live elements, so the
  // comparison covers both loading and taking the snapshot.
  const inventory::DefinitionRows stored = *definition.ReadDefinition();
  inventory::DesignModel again = form.TakeDesignSnapshot();
  again.AssignButtonTabOrders();
  again.CopyLabelTabOrders();
  EXPECT_EQ(Layout(again.Rows()), Layout(stored));
}

TEST_F(FormFixture, SaveAndCancelRowsLoadAsTheFormsButtons) {
  // Uses the temporary root itself as the inventory folder, so the definition can be written row
  // by row without going through the catalogue.
  ASSERT_TRUE(main.data.ConnectInventoryFolder(root.Path()));
  inventory::InventoryDefinition definition = main.data.Definition(platform::QtUserMessages());
  definition.CreateDefinitionTable();
  definition.OpenDefinitionTable();
  // The values are type, name, length, x, y, width, height and tab order. The label shares tab
  // order 0 with its text field.
  definition.WriteDefinitionRow({inventory::ekLabel, "Name", 0, 8, 8, 65, 16, 0});
  definition.WriteDefinitionRow({inventory::ekText, "Name", 30, 8, 32, 255, 24, 0});
  definition.WriteDefinitionRow({inventory::ekSaveButton, "Save", 0, 200, 100, 65, 25, 1});
  definition.WriteDefinitionRow({inventory::ekCancelButton, "Cancel", 0, 120, 100, 65, 25, 2});
  definition.CloseDefinitionTable();
  form.SetFormMode(inventory::mdEdit);
  ASSERT_TRUE(form.LoadDefinition("InventoryDef.FF2", inventory::mdEdit));
  ASSERT_NE(form.SaveButton(), nullptr);
  ASSERT_NE(form.CancelButton(), nullptr);
  EXPECT_EQ(form.SaveButton()->geometry(), QRect(200, 100, 65, 25));
  EXPECT_EQ(form.CancelButton()->ElementName(), "Cancel");
  EXPECT_EQ(form.ElementList().size(), 4u);
}

TEST_F(FormFixture, AFolderWithoutADefinitionFailsWithTheMessagesAndKeepsTheCaptions) {
  std::filesystem::create_directories(root / "Database/Empty");
  EXPECT_FALSE(form.OpenInventory("Empty", inventory::mdEdit));
  // The order counts: the query failure is told first, then the two messages from the steps that
  // depended on it.
  EXPECT_EQ(messages->MessagesShown(),
            (std::vector<QString>{"Query Error Finding Labels.", "Error, Cannot open Inventory Definition table.",
                                  "Error Opening Inventory definition table."}));
  // The caption is set before the definition is loaded and stays after the failure, while no state
  // is ever reported to the main window.
  EXPECT_EQ(main.caption, "Empty");
  EXPECT_TRUE(main.states.empty());
}

TEST_F(FormFixture, InDesignSaveAsksForTheNamingDialogAndCancelDiscards) {
  SaveCoins();
  main.data.ReleaseDatabase();
  ASSERT_TRUE(form.OpenTemplateForDesign("Coins"));
  // Shown first, since otherwise the later check that Cancel hides the form would pass without
  // Cancel doing anything.
  form.show();
  QSignalSpy naming(&form, &TfrmInventory::NamingDialogRequested);
  QTest::mouseClick(form.SaveButton(), Qt::LeftButton);
  // Save only asks for a name here: the form emits one request and stays open, ready for the
  // Cancel click that follows.
  EXPECT_EQ(naming.count(), 1);
  QTest::mouseClick(form.CancelButton(), Qt::LeftButton);
  EXPECT_EQ(form.FormMode(), inventory::mdNone);
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(main.states.back(), "closed");
}

}  // namespace
}  // namespace designer
