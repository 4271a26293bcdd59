/*
 * Checks how a bound WHERE condition is turned into read steps, without reading any rows. Each
 * step either walks a range of an index or passes over the whole table, and carries the condition
 * still to be checked on the rows it reads. Statements are parsed and bound by the real code,
 * while the indexes are given as plain lists. The tests compare the index chosen, the limits of
 * its range and whether rows met by more than one step must be skipped.
 */
#include <gtest/gtest.h>

#include "engine/sql/SqlBinder.h"
#include "engine/sql/SqlParser.h"
#include "engine/sql/SqlPlan.h"
#include "tests/engine/sql/SqlTestTables.h"

namespace ff::sql {
namespace {

// The plan's steps point at condition nodes owned by the statement, so the two have to be kept
// together. Moving this struct is fine, since the nodes stay where they are.
struct Planned {
  std::unique_ptr<SqlStatement> statement;
  SqlReadPlan plan;
};

Planned Plan(const std::string& text, std::shared_ptr<SqlFieldListSchema> schema,
             const std::vector<SqlIndexInfo>& indexes) {
  SqlParseResult parsed = ParseSql(text);
  EXPECT_TRUE(parsed.statement) << parsed.errors.Render(text);
  Planned p;
  p.statement = std::move(parsed.statement);
  BindSqlStatement(*p.statement, schema);
  // Planning must follow the binding above, and where may be null when the statement has no
  // condition.
  p.plan = PlanSqlRead(p.statement->where.get(), *schema, indexes);
  return p;
}

// The Images table's indexes: "InvID" on ID, "ImageID" on ID and SecID, both case-insensitive.
const std::vector<SqlIndexInfo> kImagesIndexes = {{1, 0, true}, {2, 0, true}};
// InventoryDef's only index is "TabOrder" on field 7.
const std::vector<SqlIndexInfo> kDefIndexes = {{1, 7, true}};

TEST(SqlPlanTest, NoConditionReadsEverythingOnce) {
  Planned p = Plan("SELECT * FROM Images", testing::ImagesSchema(), kImagesIndexes);
  ASSERT_EQ(p.plan.steps.size(), 1u);
  EXPECT_FALSE(p.plan.steps[0].index);
  EXPECT_EQ(p.plan.steps[0].condition, nullptr);
  EXPECT_FALSE(p.plan.skipRepeats);
}

TEST(SqlPlanTest, IntegerEqualityUsesAnIndexEvenACaseInsensitiveOne) {
  Planned p =
      Plan("DELETE FROM Images where (Images.ID = 5 AND Images.SecID = 2)", testing::ImagesSchema(), kImagesIndexes);
  ASSERT_EQ(p.plan.steps.size(), 1u);
  const SqlPlanStep& step = p.plan.steps[0];
  // Both indexes start with ID, and the first one listed is expected. Their case-insensitive flag
  // does not matter for integers.
  EXPECT_EQ(step.index, 1);
  EXPECT_EQ(step.field, 0);
  EXPECT_EQ(step.range.low, 5);
  EXPECT_EQ(step.range.high, 5);
  EXPECT_EQ(step.condition, p.statement->where.get()) << "the whole term is still checked";
}

TEST(SqlPlanTest, WithoutAnIndexOnTheColumnOneSequentialPassEvaluatesEverything) {
  Planned p = Plan(
      "SELECT Type, Name, Length FROM InventoryDef where ((InventoryDef.Type > 1) AND "
      "(InventoryDef.Type < 9)) OR (InventoryDef.Type = 14)",
      testing::InventoryDefSchema(), kDefIndexes);
  // Neither side of the OR can use the index on TabOrder, so both are folded into one pass that
  // checks the whole condition, instead of reading the table twice.
  ASSERT_EQ(p.plan.steps.size(), 1u);
  EXPECT_FALSE(p.plan.steps[0].index);
  EXPECT_EQ(p.plan.steps[0].condition, p.statement->where.get());
}

TEST(SqlPlanTest, RangesCombineAndClampToTheFieldType) {
  // The limits are inclusive, so > 2 becomes a low of 3 and 7 > TabOrder a high of 6, while <> 4
  // narrows nothing. A side without a limit takes the field type's own, here that of a 32-bit
  // integer. The last two cases use the ends of the 64-bit range, where stepping one further would
  // overflow, and must come out empty.
  struct Case {
    const char* condition;
    bool empty;
    int64_t low, high;
  } cases[] = {
      {"TabOrder > 2 AND TabOrder <= 7", false, 3, 7},
      {"TabOrder >= 2 AND 7 > TabOrder AND TabOrder <> 4", false, 2, 6},
      {"TabOrder < 10", false, INT32_MIN, 9},
      {"TabOrder > 5 AND TabOrder < 3", true, 0, 0},
      {"TabOrder = 9999999999", true, 0, 0},
      {"TabOrder < -5000000000", true, 0, 0},
      {"TabOrder > 9223372036854775807", true, 0, 0},
      {"TabOrder < -9223372036854775808", true, 0, 0},
  };
  for (const Case& c : cases) {
    Planned p = Plan(std::string("SELECT * FROM InventoryDef WHERE ") + c.condition, testing::InventoryDefSchema(),
                     kDefIndexes);
    ASSERT_EQ(p.plan.steps.size(), 1u) << c.condition;
    const SqlPlanStep& step = p.plan.steps[0];
    // An empty range still yields an index step; low and high are then not compared.
    ASSERT_TRUE(step.index) << c.condition;
    EXPECT_EQ(step.range.Empty(), c.empty) << c.condition;
    if (!c.empty) {
      EXPECT_EQ(step.range.low, c.low) << c.condition;
      EXPECT_EQ(step.range.high, c.high) << c.condition;
    }
  }
}

TEST(SqlPlanTest, EqualityIsPreferredOverARange) {
  auto schema = testing::InventoryDefSchema();
  // The index on TabOrder comes first in the list and could serve the range, so choosing index 2
  // shows that equality wins over list order.
  std::vector<SqlIndexInfo> indexes = {{1, 7, false}, {2, 0, false}};
  Planned p = Plan("SELECT * FROM InventoryDef WHERE TabOrder > 3 AND Type = 12", schema, indexes);
  EXPECT_EQ(p.plan.steps[0].index, 2);
  EXPECT_EQ(p.plan.steps[0].range.low, 12);
}

TEST(SqlPlanTest, OrTermsAreReadInTheOrderWrittenAndRepeatsSkipped) {
  Planned p = Plan("SELECT * FROM InventoryDef WHERE TabOrder = 3 OR Type = 2 OR (TabOrder < 0)",
                   testing::InventoryDefSchema(), kDefIndexes);
  ASSERT_EQ(p.plan.steps.size(), 3u);
  // A row with TabOrder 3 and Type 2 is met by the first two steps, so repeats have to be filtered
  // out.
  EXPECT_TRUE(p.plan.skipRepeats);
  EXPECT_EQ(p.plan.steps[0].index, 1);
  EXPECT_FALSE(p.plan.steps[1].index) << "no index starts with Type";
  EXPECT_EQ(p.plan.steps[1].condition, p.statement->where->children[1].get());
  EXPECT_EQ(p.plan.steps[2].index, 1);
  EXPECT_EQ(p.plan.steps[2].range.high, -1);
}

TEST(SqlPlanTest, NotEqualAndPatternsNeverUseAnIndex) {
  Planned p = Plan("SELECT * FROM InventoryDef WHERE TabOrder <> 3 OR UPPER(Name) LIKE 'A%'",
                   testing::InventoryDefSchema(), kDefIndexes);
  // Neither term can be expressed as one range, so a single sequential pass covers both.
  ASSERT_EQ(p.plan.steps.size(), 1u);
  EXPECT_FALSE(p.plan.steps[0].index);
}

TEST(SqlPlanTest, ProducedRowsRemembersReferenceNumbers) {
  SqlProducedRows produced;
  EXPECT_TRUE(produced.FirstTime(4));
  // Reference number 0 is an ordinary row and must be new on its first call too.
  EXPECT_TRUE(produced.FirstTime(0));
  EXPECT_FALSE(produced.FirstTime(4));
}

}  // namespace
}  // namespace ff::sql
