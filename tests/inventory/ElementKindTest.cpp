#include <gtest/gtest.h>

#include "inventory/ElementKind.h"

namespace inventory {
namespace {

// The field search offers text and drop-downs; the word index holds text, memos and drop-downs;
// the found list shows every one-line value; the Match table keeps text, drop-downs and dates.
TEST(ElementKind, EachKindDeclaresWhatItTakesPartIn) {
  const struct {
    int kind;
    bool column, indexed, searchable, found, match;
  } cases[] = {
      {ekText, true, true, true, true, true},
      {ekDropDown, true, true, true, true, true},
      {ekMemo, true, true, false, false, false},
      {ekDate, true, false, false, true, true},
      {ekMoney, true, false, false, true, false},
      {ekQuantity, true, false, false, true, false},
      {ekTime, true, false, false, true, false},
      {ekPicture, false, false, false, false, false},
      {ekLabel, false, false, false, false, false},
      {ekButton, false, false, false, false, false},
      {ekPictureMenu, false, false, false, false, false},
      {ekDropDownDays, false, false, false, false, false},
      {7, false, false, false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    EXPECT_EQ(HasColumn(c.kind), c.column);
    EXPECT_EQ(IsWordIndexed(c.kind), c.indexed);
    EXPECT_EQ(IsFieldSearchable(c.kind), c.searchable);
    EXPECT_EQ(IsFoundListColumn(c.kind), c.found);
    EXPECT_EQ(IsMatchColumn(c.kind), c.match);
  }
}

}  // namespace
}  // namespace inventory
