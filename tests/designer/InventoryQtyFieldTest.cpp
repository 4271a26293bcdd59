/*
 * Checks that a quantity field derives its width, range and mask from its length, with every place
 * a whole digit, and that it holds a 32-bit integer. Typing goes through a field on a fake host,
 * and recorded messages show whether a refused key was reported.
 */
#include <gtest/gtest.h>

#include "FakeFormHost.h"
#include "Typing.h"
#include "designer/InventoryQtyField.h"
#include "inventory/FormMode.h"
#include "platform/ScriptedMessageService.h"

namespace designer {
namespace {

using testing::FakeFormHost;
using testing::TypeInto;

TEST(InventoryQtyField, TheFieldLengthSetsWidthRangeAndMaskWithoutDecimals) {
  struct Case {
    int length;
    int width;
    const char* high;
    const char* typed;
    const char* shown;
  };
  // Width is 8.5 pixels a character, so 6 gives 51 and 2 gives 17. A refused point does not end
  // the entry: "12.5" loses the point, keeps the 5 and becomes "125".
  const Case cases[] = {
      {6, 51, "999999", "999999", "999999"},
      {6, 51, "999999", "1234567", "123456"},
      {6, 51, "999999", "12.5", "125"},
      {2, 17, "99", "100", "10"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.length) + " " + c.typed);
    // Created anew for each case, so messages from an earlier case cannot satisfy or spoil the
    // check below.
    platform::ScopedScriptedMessages messages;
    FakeFormHost host;
    auto& qty = host.Add<TInventoryQtyField>(inventory::mdAdd, 24, 60, 8, 8, c.length, "Count");
    EXPECT_EQ(qty.width(), c.width);
    EXPECT_EQ(qty.RangeLow(), "0");
    EXPECT_EQ(qty.RangeHigh(), c.high);
    EXPECT_EQ(qty.PictureMask(), QString(c.length, u'#'));
    EXPECT_EQ(TypeInto(qty, c.typed), c.shown);
    // What was cut is said, never silently dropped.
    const std::vector<QString>& told = messages->MessagesShown();
    EXPECT_EQ(told.empty(), QString(c.typed) == c.shown) << told.size();
    if (!told.empty()) {
      EXPECT_TRUE(told.front().contains("Count")) << told.front().toStdString();
    }
  }
}

TEST(InventoryQtyField, HoldsA32BitInteger) {
  FakeFormHost host;
  auto& qty = host.Add<TInventoryQtyField>(inventory::mdAdd, 24, 60, 8, 8, 6, "Count");
  EXPECT_EQ(qty.Type(), NumericEntryField::DataType::Int32);
  TypeInto(qty, "42");
  EXPECT_EQ(qty.AsInteger(), 42);
  // A fractional value is rounded and not cut: 7.6 becomes 8, where cutting would give 7.
  qty.SetValue(7.6);
  EXPECT_EQ(qty.text(), "8");
}

}  // namespace
}  // namespace designer
