#include <gtest/gtest.h>

#include <limits>

#include "engine/client/TffTable.h"
#include "engine/common/Exceptions.h"
#include "inventory/InventoryTableLayouts.h"
#include "inventory/RecordIds.h"
#include "tests/support/LocalDatabase.h"

namespace inventory {
namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

TEST(RecordIds, TheNextIdsFollowTheHighestAndNeverFallBelowOne) {
  const struct {
    std::optional<int32_t> highest;
    int64_t count;
    std::optional<int32_t> next;
  } cases[] = {
      {std::nullopt, 1, 1},
      {1, 1, 2},
      {9, 5, 10},
      // IDs written below 1 by something else are passed over: numbering starts at 1.
      {-4, 1, 1},
      {0, 1, 1},
      {std::numeric_limits<int32_t>::min(), 1, 1},
      // No ID is left, or not enough for all: nothing.
      {kMax - 1, 1, kMax},
      {kMax, 1, std::nullopt},
      {kMax - 3, 3, kMax - 2},
      {kMax - 3, 4, std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(RecordIds::NextAfter(c.highest, c.count), c.next) << c.highest.value_or(-999) << " + " << c.count;
}

// The record form's table has its ID index; a table of the tool may have none and is read whole.
TEST(RecordIds, TheHighestIsFoundWithOrWithoutAnIndexOnId) {
  testsupport::LocalDatabase local{"Ids"};
  ff::TffDataDictionary bare(kTableBlockSize);
  bare.AddField("Name", "", ff::fftNullAnsiStr, 10, 0, false);
  bare.AddField("ID", "", ff::fftInt32, 0, 0, false);
  ff::Ffdbbase::Check(local.database.CreateTable(true, "Indexed", InventoryTableLayouts::Inventory({})));
  ff::Ffdbbase::Check(local.database.CreateTable(true, "Bare", bare));
  for (const char* name : {"Indexed", "Bare"}) {
    SCOPED_TRACE(name);
    ff::TffTable table;
    local.Attach(table);
    table.SetTableName(name);
    table.Open();
    EXPECT_EQ(RecordIds::Highest(table), std::nullopt);
    for (const int32_t id : {7, -3, 12, 3}) {
      table.Append();
      table.FieldByName("ID").SetAsInteger(id);
      table.Post();
    }
    EXPECT_EQ(RecordIds::Highest(table), 12);
    table.Close();
  }
}

}  // namespace
}  // namespace inventory
