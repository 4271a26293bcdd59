/*
 * Runs RecordTable against a real table in a local database, with its messages recorded instead of
 * shown. Tests that need rows first call CreateWithIDs, which leaves the table closed, and then
 * check how the next ID is worked out, how a failed open is reported and how records are found.
 */
#include <gtest/gtest.h>

#include <limits>

#include "engine/client/TffTable.h"
#include "engine/common/Exceptions.h"
#include "inventory/InventoryTableLayouts.h"
#include "records/RecordTable.h"
#include "tests/support/LocalDatabase.h"
#include "tests/support/RecordedMessages.h"

namespace records {
namespace {

class RecordTableTest : public ::testing::Test {
 protected:
  RecordTableTest() { local.Attach(table); }

  // The next-ID test calls this once per case on the same database, so each call has to replace
  // the table the previous one left.
  void CreateWithIDs(const std::vector<int32_t>& ids) {
    ff::Ffdbbase::Check(local.database.CreateTable(true, "Inventory", inventory::InventoryTableLayouts::Inventory({})));
    table.SetTableName("Inventory");
    table.Open();
    for (int32_t id : ids) {
      table.Append();
      table.FieldByName("ID").SetAsInteger(id);
      table.Post();
    }
    table.Close();
  }

  // Order matters: records is built from table and messages, and table is destroyed before the
  // database it is attached to.
  testsupport::LocalDatabase local{"Records"};
  ff::TffTable table;
  testsupport::RecordedMessages messages;
  RecordTable records{table, messages};
};

TEST_F(RecordTableTest, TheNextIDIsTheHighestPlusOne) {
  struct Case {
    std::vector<int32_t> ids;
    int32_t next;
  } cases[] = {
      {{}, 1},
      {{1}, 2},
      {{7, 3}, 8},
      // A gap is never filled: IDs only grow.
      {{1, 2, 9}, 10},
      // No ID is left above the largest; none below 1 is ever handed out.
      {{std::numeric_limits<int32_t>::max()}, 0},
  };
  for (const Case& c : cases) {
    CreateWithIDs(c.ids);
    EXPECT_EQ(records.GetNextRecordID(), c.next);
    // The lookup opens the table itself and must close it again, even when it finds no rows.
    EXPECT_FALSE(table.Active());
  }
  EXPECT_TRUE(messages.shown.empty());
}

// No table was created here. The 1 returned equals the answer for an empty table, so the messages
// are what tells the two apart.
TEST_F(RecordTableTest, ATableThatCannotBeOpenedGivesOneAfterTwoMessages) {
  table.SetTableName("Inventory");
  EXPECT_EQ(records.GetNextRecordID(), 1);
  EXPECT_EQ(messages.shown, (std::vector<std::string>{"Error, Cannot open Inventory table.",
                                                      "Error Open Inventory table in GetNextRecordID."}));
  EXPECT_FALSE(records.RecordExists(1));
}

TEST_F(RecordTableTest, LocateFindsExactlyTheID) {
  CreateWithIDs({2, 5});
  ASSERT_TRUE(records.Open());
  EXPECT_TRUE(records.Locate(5));
  EXPECT_EQ(records.CurrentID(), 5);
  EXPECT_FALSE(records.Locate(4));
  // A failed Locate leaves the position on record 5.
  EXPECT_EQ(records.CurrentID(), 5);
  EXPECT_EQ(records.Count(), 2);
  records.Close();
  EXPECT_TRUE(records.RecordExists(2));
  EXPECT_FALSE(records.RecordExists(3));
}

}  // namespace
}  // namespace records
