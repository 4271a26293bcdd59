/*
 * Checks the tables that decide what the designer creates when a kind is armed and a place is
 * chosen. CreationFor gives the kind, size and field length, NameFor the starting name, and
 * PlacingOutline and DragOutline the frame sizes. The functions are called directly with kinds and
 * sizes, so no form or window is needed.
 */
#include <gtest/gtest.h>

#include "designer/ElementPlacing.h"
#include "inventory/ElementKind.h"

namespace designer {
namespace {

TEST(ElementPlacing, EachArmedKindMakesItsElementWithItsNameSizeAndLength) {
  struct Case {
    int armed;
    // Differs from the armed kind for the four drop-down variants, which end up as ekDropDown and
    // differ in the name they start with.
    int made;
    const char* name;  // in a blank design holding only its two buttons
    QSize size;
    int length;
    // Set apart from the element's own size: a text element of 130 by 24 is placed with an outline
    // of 216 by 50.
    QSize placingOutline;
  } cases[] = {
      {inventory::ekText, inventory::ekText, "Text Field 3", {130, 24}, 30, {216, 50}},
      {inventory::ekMoney, inventory::ekMoney, "Money Field 3", {75, 24}, 9, {130, 50}},
      {inventory::ekQuantity, inventory::ekQuantity, "Quantity Field 3", {60, 24}, 6, {130, 50}},
      {inventory::ekDate, inventory::ekDate, "Date Field 3", {130, 24}, 0, {130, 50}},
      {inventory::ekTime, inventory::ekTime, "Time Field 3", {130, 24}, 0, {130, 50}},
      {inventory::ekMemo, inventory::ekMemo, "Memo 3", {210, 89}, 0, {209, 113}},
      {inventory::ekPicture, inventory::ekPicture, "Picture 3", {174, 116}, 0, {210, 200}},
      {inventory::ekDropDownEmpty, inventory::ekDropDown, "Drop Down List 3", {145, 24}, 30, {255, 50}},
      {inventory::ekDropDownDays, inventory::ekDropDown, "Days List 3", {145, 24}, 30, {255, 50}},
      {inventory::ekDropDownMonths, inventory::ekDropDown, "Months List 3", {145, 24}, 30, {255, 50}},
      {inventory::ekDropDownYears, inventory::ekDropDown, "Years List 3", {145, 24}, 30, {255, 50}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<ElementPlacing::Creation> creation = ElementPlacing::CreationFor(c.armed);
    ASSERT_TRUE(creation.has_value());
    EXPECT_EQ(creation->elementKind, c.made);
    EXPECT_EQ(creation->size, c.size);
    EXPECT_EQ(creation->fieldLength, c.length);
    // The 2 is the number of entries already on the form, and the name takes the next number,
    // hence the 3 in the table.
    EXPECT_EQ(ElementPlacing::NameFor(c.armed, 2), c.name);
    EXPECT_EQ(ElementPlacing::PlacingOutline(c.armed), c.placingOutline);
  }
}

TEST(ElementPlacing, KindsThatArePlacedByNothingMakeNothing) {
  // ekDropDown is in this list because it is the result of the four armed variants and cannot be
  // armed itself. The casts give the braced list the one type int.
  for (const int kind : {0, 7, int(inventory::ekButton), int(inventory::ekLabel), int(inventory::ekPictureMenu),
                         int(inventory::ekDropDown), 19}) {
    EXPECT_FALSE(ElementPlacing::CreationFor(kind).has_value()) << kind;
    EXPECT_TRUE(ElementPlacing::PlacingOutline(kind).isEmpty()) << kind;
  }
}

TEST(ElementPlacing, TheNumberCountsEveryEntryOfTheElementList) {
  // Eight entries of whatever kind give 9, so the first text element on a form need not be "Text
  // Field 1".
  EXPECT_EQ(ElementPlacing::NameFor(inventory::ekText, 8), "Text Field 9");
  EXPECT_EQ(ElementPlacing::NameFor(inventory::ekMemo, 0), "Memo 1");
}

TEST(ElementPlacing, ADraggedPictureOrMenuShowsItsFixedOutlineTheOthersTheirExtent) {
  // A size that no fixed outline has, so a case expecting it passes only if the function hands its
  // argument back.
  const QSize extent(77, 33);
  struct Case {
    int kind;
    QSize outline;
  } cases[] = {
      {inventory::ekPicture, {210, 200}}, {inventory::ekPictureMenu, {210, 65}}, {inventory::ekText, extent},
      {inventory::ekMoney, extent},       {inventory::ekDate, extent},           {inventory::ekMemo, extent},
      {inventory::ekLabel, extent},       {inventory::ekDropDown, extent},
  };
  for (const Case& c : cases) EXPECT_EQ(ElementPlacing::DragOutline(c.kind, extent), c.outline) << c.kind;
}

}  // namespace
}  // namespace designer
