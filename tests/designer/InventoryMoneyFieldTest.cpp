/*
 * Checks that a money field derives its width, range and mask from its length alone, and that it
 * holds its value as a double shown with two decimals. Keys are typed into a field on a fake host
 * while a scripted message service records what the user is told.
 */
#include <gtest/gtest.h>

#include "FakeFormHost.h"
#include "Typing.h"
#include "designer/InventoryMoneyField.h"
#include "inventory/FormMode.h"
#include "platform/ScriptedMessageService.h"

namespace designer {
namespace {

using testing::FakeFormHost;
using testing::TypeInto;

TEST(InventoryMoneyField, TheFieldLengthSetsWidthRangeAndMask) {
  struct Case {
    int length;
    int width;
    const char* high;
    const char* mask;
    const char* typed;
    const char* shown;
  };
  // Three places of the length go to the point and two decimals, so 9 leaves six whole digits, 5
  // leaves two and 3 leaves none. Width is 8.5 pixels a character with the fraction dropped: 9
  // gives 76.5, so 76. Refused keys are skipped and typing goes on: "100.00" loses its third digit
  // and becomes "10.00".
  const Case cases[] = {
      {9, 76, "999999.99", "######.##", "999999.99", "999999.99"},
      {9, 76, "999999.99", "######.##", "1000000", "100000"},
      {5, 42, "99.99", "##.##", "99.99", "99.99"},
      {5, 42, "99.99", "##.##", "100.00", "10.00"},
      {5, 42, "99.99", "##.##", "0.001", "0.00"},
      {3, 25, ".99", ".##", "5.5", ".5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.length) + " " + c.typed);
    platform::ScopedScriptedMessages messages;
    FakeFormHost host;
    auto& money = host.Add<TInventoryMoneyField>(inventory::mdAdd, 24, 75, 8, 8, c.length, "Price");
    EXPECT_EQ(money.width(), c.width);
    EXPECT_EQ(money.FieldLength(), c.length);
    EXPECT_EQ(money.RangeLow(), "0.00");
    EXPECT_EQ(money.RangeHigh(), c.high);
    EXPECT_EQ(money.PictureMask(), c.mask);
    EXPECT_EQ(TypeInto(money, c.typed), c.shown);
    // What was cut is said, never silently dropped.
    const std::vector<QString>& told = messages->MessagesShown();
    EXPECT_EQ(told.empty(), QString(c.typed) == c.shown) << told.size();
    if (!told.empty()) {
      EXPECT_TRUE(told.front().contains("Price")) << told.front().toStdString();
    }
  }
}

TEST(InventoryMoneyField, HoldsADoubleWithTwoDecimals) {
  FakeFormHost host;
  auto& money = host.Add<TInventoryMoneyField>(inventory::mdAdd, 24, 75, 8, 8, 9, "Price");
  EXPECT_EQ(money.Type(), NumericEntryField::DataType::Double);
  money.SetValue(12.5);
  EXPECT_EQ(money.text(), "12.50");
  EXPECT_DOUBLE_EQ(*money.AsFloat(), 12.5);
  // A cleared field has no value, which is not the same as 0.00.
  money.clear();
  EXPECT_FALSE(money.AsFloat().has_value());
}

}  // namespace
}  // namespace designer
