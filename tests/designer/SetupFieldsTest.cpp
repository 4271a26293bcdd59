/*
 * Checks two rules of the setup dialog: which fields an element kind lets the user change, and
 * where the dialog goes when the requested position would push it off the screen.
 */
#include <gtest/gtest.h>

#include "designer/SetupFields.h"
#include "inventory/ElementKind.h"

namespace designer {
namespace {

TEST(SetupFields, EachKindEnablesWhatItCanChange) {
  struct Case {
    int kind;
    // Showing the length and allowing it to be changed are separate flags: money and quantity show
    // theirs but keep it locked, while text and drop-down lists allow both.
    bool name, length, tabOrder, showsLength;
  } cases[] = {
      {inventory::ekButton, false, false, true, false},       {inventory::ekText, true, true, true, true},
      {inventory::ekDropDown, true, true, true, true},        {inventory::ekMoney, true, false, true, true},
      {inventory::ekQuantity, true, false, true, true},       {inventory::ekDate, true, false, true, false},
      {inventory::ekTime, true, false, true, false},          {inventory::ekMemo, true, false, true, false},
      {inventory::ekPicture, true, false, true, false},       {inventory::ekLabel, false, false, false, false},
      {inventory::ekPictureMenu, false, false, false, false},
  };
  for (const Case& c : cases) {
    const SetupFields fields = SetupFields::For(c.kind);
    EXPECT_EQ(fields.nameEnabled, c.name) << c.kind;
    EXPECT_EQ(fields.lengthEnabled, c.length) << c.kind;
    EXPECT_EQ(fields.tabOrderEnabled, c.tabOrder) << c.kind;
    EXPECT_EQ(fields.showsLength, c.showsLength) << c.kind;
  }
}

TEST(SetupFields, TheDialogEndsAtTheScreenEdgesRatherThanPastThem) {
  const QSize dialog(300, 150);
  const QSize screen(1024, 768);
  struct Case {
    QPoint asked;
    // The furthest position is screen minus dialog: 1024 - 300 = 724 across and 768 - 150 = 618
    // down. Each axis is limited by itself, so (1000, 100) moves only sideways.
    QPoint placed;
  } cases[] = {
      {{100, 100}, {100, 100}},
      {{1000, 760}, {724, 618}},
      {{724, 618}, {724, 618}},
      {{1000, 100}, {724, 100}},
  };
  for (const Case& c : cases) EXPECT_EQ(SetupFields::KeepOnScreen(c.asked, dialog, screen), c.placed);
}

}  // namespace
}  // namespace designer
