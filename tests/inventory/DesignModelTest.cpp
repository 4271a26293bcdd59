/*
 * Checks the design of an inventory form: placing elements with their starting values, numbering
 * them for the tab key, turning them into definition rows and refusing designs whose names or
 * lists do not work. Most tests start a blank design, which already holds the Save and Cancel
 * buttons, and then place elements. Tab orders follow positions, so AssignButtonTabOrders has to
 * run before CopyLabelTabOrders, which hands the final numbers to the labels.
 */
#include <gtest/gtest.h>

#include "inventory/DesignCheck.h"
#include "inventory/DesignModel.h"
#include "inventory/DesignPlacement.h"
#include "inventory/ElementKind.h"

namespace inventory {
namespace {

// A fixed year, so that the list of years does not depend on the day the tests run.
constexpr int kYear = 2003;

// The rows' tab orders by name and kind, in element order.
std::vector<std::pair<int, int>> KindsAndOrders(const DesignModel& design) {
  std::vector<std::pair<int, int>> out;
  for (const DefinitionRow& row : design.Rows()) out.emplace_back(row.type, row.tabOrder);
  return out;
}

TEST(DesignPlacement, ABlankDesignsFirstTextElementIsNumberThreeWithItsLabelAbove) {
  DesignModel design;
  DesignPlacement::StartBlankDesign(design);
  const int text = DesignPlacement::PlaceElement(design, ekText, 16, 24, kYear);
  const DesignItem& item = design.Item(text);
  // The two buttons are already there, so the next number is 3. The label takes the same name and
  // does not use up a number of its own.
  EXPECT_EQ(item.name, "Text Field 3");
  EXPECT_EQ(item.xLoc, 16);
  // The label gets the requested point, and the element goes 24 below it: 24 + 24 = 48.
  EXPECT_EQ(item.yLoc, 48);
  EXPECT_EQ(item.width, 255);
  EXPECT_EQ(item.length, 30);
  ASSERT_GE(item.label, 0);
  const DesignItem& label = design.Item(item.label);
  EXPECT_EQ(label.name, "Text Field 3");
  EXPECT_EQ(label.xLoc, 16);
  EXPECT_EQ(label.yLoc, 24);
  EXPECT_EQ(label.kind, ekLabel);
}

TEST(DesignPlacement, EachKindStartsWithItsSizeLengthAndName) {
  struct Case {
    int kind;
    const char* name;
    int width;
    int height;
    int length;
  } cases[] = {
      {ekMoney, "Money Field 3", 76, 24, 9},
      {ekQuantity, "Quantity Field 3", 51, 24, 6},
      {ekDate, "Date Field 3", 130, 24, 0},
      {ekTime, "Time Field 3", 130, 24, 0},
      {ekMemo, "Memo 3", 210, 89, 0},
      {ekPicture, "Picture 3", 174, 116, 0},
      {ekDropDownEmpty, "Drop Down List 3", 255, 24, 30},
      {ekDropDownMonths, "Months List 3", 255, 24, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new design for each case keeps the number in the name at 3.
    DesignModel design;
    DesignPlacement::StartBlankDesign(design);
    const DesignItem& item = design.Item(DesignPlacement::PlaceElement(design, c.kind, 8, 8, kYear));
    EXPECT_EQ(item.name, c.name);
    EXPECT_EQ(item.width, c.width);
    EXPECT_EQ(item.height, c.height);
    EXPECT_EQ(item.length, c.length);
  }
}

TEST(DesignPlacement, ADropDownStartsWithItsListAndAPictureWithItsMenu) {
  DesignModel design;
  DesignPlacement::StartBlankDesign(design);
  const DesignItem& years = design.Item(DesignPlacement::PlaceElement(design, ekDropDownYears, 8, 8, kYear));
  // The special kinds only choose the starting list; the element itself is stored as an ordinary
  // drop-down.
  EXPECT_EQ(years.kind, ekDropDown);
  ASSERT_EQ(years.listItems.size(), 20u);
  EXPECT_EQ(years.listItems.front(), "2003");
  // Twenty years counted down from the given one: 2003 - 19 = 1984.
  EXPECT_EQ(years.listItems.back(), "1984");
  EXPECT_TRUE(DesignPlacement::StartingList(ekDropDownEmpty, kYear).empty());

  const int picture = DesignPlacement::PlaceElement(design, ekPicture, 8, 100, kYear);
  const int menu = design.Item(picture).menu;
  ASSERT_GE(menu, 0);
  EXPECT_EQ(design.Item(menu).kind, ekPictureMenu);
  // The label takes y 100, the picture starts 24 lower, and the menu comes 122 below the picture's
  // top, which is 6 past its height of 116.
  EXPECT_EQ(design.Item(menu).yLoc, 100 + 24 + 122);
  EXPECT_EQ(design.Item(menu).width, 210);
  EXPECT_EQ(design.Item(menu).height, 57);
  // The picture and its menu share one tab order, the position of the menu, which comes last.
  EXPECT_EQ(design.TabOrder(picture), design.Position(menu));
}

TEST(DesignPlacement, ButtonsGoToTheBottomRightCorner) {
  DesignModel design;
  DesignPlacement::StartBlankDesign(design);
  DesignPlacement::PlaceButtons(design, 400, 300);
  // Save ends 10 from the right edge at x 325, and Cancel stands one width of 65 and a gap of 10
  // to its left, at x 250. Both are at y 242.
  EXPECT_EQ(design.Item(design.SaveButton()).xLoc, 400 - 10 - 65);
  EXPECT_EQ(design.Item(design.SaveButton()).yLoc, 300 - 8 - 50);
  EXPECT_EQ(design.Item(design.CancelButton()).xLoc, 400 - 10 - 65 - 10 - 65);
  EXPECT_EQ(design.Item(design.CancelButton()).yLoc, 300 - 8 - 50);
}

TEST(DesignModel, ButtonsTakeTheLastTabOrdersAndTheOthersMoveUp) {
  DesignModel design;
  DesignPlacement::StartBlankDesign(design);
  DesignPlacement::PlaceElement(design, ekText, 8, 8, kYear);
  DesignPlacement::PlaceElement(design, ekPicture, 8, 80, kYear);
  // With the two buttons moved to the end, the other positions drop by two: label 0, text 1, label
  // 2, picture 3, menu 4, Save 5, Cancel 6. The labels then copy 1 and 4 from their elements, and
  // the picture shows its menu's 4.
  design.AssignButtonTabOrders();
  design.CopyLabelTabOrders();
  // Save, Cancel, label, text, label, picture, menu: the buttons move behind the menu.
  EXPECT_EQ(
      KindsAndOrders(design),
      (std::vector<std::pair<int, int>>{
          {ekButton, 5}, {ekButton, 6}, {ekLabel, 1}, {ekText, 1}, {ekLabel, 4}, {ekPicture, 4}, {ekPictureMenu, 4}}));
}

// A blank design holds nothing but the buttons, so there is nothing to move them behind.
TEST(DesignModel, WithoutDataElementsTheButtonsKeepTheirOrder) {
  DesignModel design;
  DesignPlacement::StartBlankDesign(design);
  design.AssignButtonTabOrders();
  EXPECT_EQ(design.Position(design.SaveButton()), 0);
  EXPECT_EQ(design.Position(design.CancelButton()), 1);
}

TEST(DesignModel, ALabelFollowsItsElementToANewTabOrder) {
  DesignModel design;
  DesignPlacement::StartBlankDesign(design);
  const int first = DesignPlacement::PlaceElement(design, ekText, 8, 8, kYear);
  const int second = DesignPlacement::PlaceElement(design, ekMoney, 8, 80, kYear);
  // Moves the second element to the front of the tab order although it was placed last; its label
  // has to follow.
  design.SetPosition(second, 0);
  design.AssignButtonTabOrders();
  design.CopyLabelTabOrders();
  EXPECT_EQ(design.RowOf(design.Item(second).label).tabOrder, design.TabOrder(second));
  EXPECT_EQ(design.RowOf(design.Item(first).label).tabOrder, design.TabOrder(first));
  EXPECT_LT(design.TabOrder(second), design.TabOrder(first));
  // Two buttons, two labels and two elements make six items, so Save gets 4 and Cancel the last
  // number, 5.
  EXPECT_EQ(design.RowOf(design.SaveButton()).tabOrder, design.Count() - 2);
}

TEST(DesignModel, RowsCarryWhatEachKindStores) {
  DesignModel design;
  design.Add({.kind = ekMemo, .name = "Notes", .length = 7, .xLoc = 1, .yLoc = 2, .width = 210, .height = 89});
  design.Add({.kind = ekLabel,
              .name = "Loose",
              .length = 5,
              .xLoc = 1,
              .yLoc = 2,
              .width = 65,
              .height = 16,
              .ownerTabOrder = -1});
  // Neither kind stores a length, so the 7 and the 5 become 0 in the rows. The memo's tab order is
  // its position, while a label without an element keeps its ownerTabOrder of -1 although it
  // stands at position 1.
  EXPECT_EQ(design.RowOf(0), (DefinitionRow{ekMemo, "Notes", 0, 1, 2, 210, 89, 0}));
  EXPECT_EQ(design.RowOf(1), (DefinitionRow{ekLabel, "Loose", 0, 1, 2, 65, 16, -1}));
}

// Two names clash when they are equal once spaces and case are ignored. A picture and a text
// element may share a name, and a label does not clash with an element.
TEST(DesignCheck, NamesThatMakeOneFieldAreRefusedNamingBoth) {
  struct Case {
    const char* first;
    int firstKind;
    const char* second;
    int secondKind;
    bool refused;
  } cases[] = {
      {"Serial No", ekText, "SerialNo", ekMoney, true},      {"Serial No", ekText, "serial no", ekDropDown, true},
      {"Date of Sale", ekDate, "DateOf Sale", ekMemo, true}, {"Photo", ekPicture, "Photo", ekText, false},
      {"Price", ekLabel, "Price", ekMoney, false},           {"Price", ekMoney, "Prices", ekMoney, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.first) + " / " + c.second);
    DesignModel design;
    design.Add({.kind = c.firstKind, .name = c.first, .length = 10});
    design.Add({.kind = c.secondKind, .name = c.second, .length = 10});
    const std::optional<std::string> problem = DesignCheck::Problem(design);
    EXPECT_EQ(problem.has_value(), c.refused);
    if (problem) {
      // Both names must appear in quotes just as they were typed, so that the user can find the
      // two elements.
      EXPECT_NE(problem->find(std::string("\"") + c.first + "\""), std::string::npos) << *problem;
      EXPECT_NE(problem->find(std::string("\"") + c.second + "\""), std::string::npos) << *problem;
    }
  }
}

TEST(DesignCheck, AnElementWithoutANameIsRefused) {
  DesignModel design;
  // A name of spaces counts as none, and the message gives the position because there is no name
  // to show. A label may go without one.
  design.Add({.kind = ekText, .name = "   ", .length = 10, .xLoc = 16, .yLoc = 40});
  EXPECT_EQ(DesignCheck::Problem(design), "The element at 16, 40 has no name.\nPlease give it a name for its field.");
  design.Item(0).kind = ekLabel;
  EXPECT_EQ(DesignCheck::Problem(design), std::nullopt);
}

TEST(DesignCheck, AListItemLongerThanItsDropDownIsRefused) {
  DesignModel design;
  DesignItem days{ekDropDown, "Day", 8};
  days.listItems = DesignPlacement::StartingList(ekDropDownDays, kYear);
  design.Add(days);
  EXPECT_EQ(
      DesignCheck::Problem(design),
      "The list item \"Wednesday\" of \"Day\" is longer than its length of 8.\nPlease give the list a greater length.");
  // \"Wednesday\" has nine letters, so a length of 8 is refused and 9 is just enough: an item may
  // be as long as its list allows.
  design.Item(0).length = 9;
  EXPECT_EQ(DesignCheck::Problem(design), std::nullopt);
}

}  // namespace
}  // namespace inventory
