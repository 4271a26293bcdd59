/*
 * Evaluates WHERE conditions against hand-built records and checks which ones hold. Each condition
 * goes through the real parser and binder before evaluation, so a failure here can come from any
 * of the three stages. Rows are raw bytes laid out by the same schema that the condition is bound
 * to. The cases cover integer width and sign, nulls, the string layouts, code page upper-casing
 * and damaged records.
 */
#include <gtest/gtest.h>

#include "engine/common/Exceptions.h"
#include "engine/sql/SqlBinder.h"
#include "engine/sql/SqlEvaluator.h"
#include "engine/sql/SqlParser.h"
#include "tests/engine/sql/SqlTestTables.h"

namespace ff::sql {
namespace {

using testing::InventorySchema;
using testing::RowBuilder;

class SqlEvaluatorTest : public ::testing::Test {
 protected:
  // Parses and binds "SELECT * FROM Inventory WHERE condition", then evaluates it on the row.
  bool Holds(const std::string& condition, const std::vector<uint8_t>& row) {
    SqlParseResult parsed = ParseSql("SELECT * FROM Inventory WHERE " + condition);
    EXPECT_TRUE(parsed.statement) << parsed.errors.Render(condition);
    // EXPECT_TRUE records a failure but carries on, so this return keeps the null statement from
    // being dereferenced below.
    if (!parsed.statement) return false;
    BindSqlStatement(*parsed.statement, schema_);
    return SqlConditionHolds(*parsed.statement->where, SqlRecordReader(*schema_, row));
  }

  // Rows must be built from this same schema, since the reader finds fields by its offsets.
  std::shared_ptr<SqlFieldListSchema> schema_ = InventorySchema();
};

TEST_F(SqlEvaluatorTest, IntegerComparisonsAreNumericForEveryIntegerType) {
  // The values expose a wrong sign or width: Code 200 read as signed would be -56, Big read as
  // signed 32-bit would be -294967296, and Tiny read as unsigned would be 156.
  auto row = RowBuilder(*schema_)
                 .Int("ID", 7)
                 .Int("Qty", -3)
                 .Int("Code", 200)
                 .Int("Big", 4000000000LL)
                 .Int("Tiny", -100)
                 .Done();
  struct Case {
    const char* condition;
    bool holds;
  } cases[] = {
      {"ID = 7", true},
      {"ID <> 7", false},
      {"ID < 8", true},
      {"ID <= 6", false},
      {"ID > 6", true},
      {"ID >= 8", false},
      {"8 > ID", true},
      {"Qty = -3", true},
      {"Qty < 0", true},
      {"Code = 200", true},
      {"Code > 127", true},
      {"Big = 4000000000", true},
      {"Big > 0", true},
      {"Tiny = -100", true},
      {"Tiny < -99", true},
      {"ID = 7 AND Qty = 3", false},
      {"ID = 1 OR Qty = -3", true},
      {"(ID = 1 OR ID = 7) AND (Code = 200)", true},
  };
  for (const Case& c : cases) EXPECT_EQ(Holds(c.condition, row), c.holds) << c.condition;
}

TEST_F(SqlEvaluatorTest, NullNeverSatisfiesAComparisonOrPattern) {
  auto row = RowBuilder(*schema_).Int("ID", 1).Done();  // everything else null
  // Even '%' and '' fail on a null, so a null string is not treated as an empty one.
  for (const char* condition : {"Qty = 0", "Qty <> 0", "Qty < 1", "Qty >= 0", "ItemName LIKE '%'",
                                "UPPER(Color) LIKE '%'", "'x' LIKE ItemName", "Label LIKE ''"})
    EXPECT_FALSE(Holds(condition, row)) << condition;
  // OR takes an unsatisfied null comparison as plain false.
  EXPECT_TRUE(Holds("Qty = 0 OR ID = 1", row));
}

TEST_F(SqlEvaluatorTest, StringFieldsOfEachLayout) {
  auto row = RowBuilder(*schema_)
                 .Int("ID", 1)
                 .Str("ItemName", "Dark Red chair")
                 .Str("Color", "REDWOOD")
                 .Str("Label", "o'k")
                 .Done();
  EXPECT_TRUE(Holds("ItemName LIKE 'Dark Red chair'", row));
  EXPECT_TRUE(Holds("Color LIKE 'REDWOOD'", row));
  // The underscore needs an eighth character, so bytes of the field after the seven stored ones
  // must not count as part of the value.
  EXPECT_FALSE(Holds("Color LIKE 'REDWOOD_'", row));
  // The doubled quote stands for one quote, which makes the pattern %'% and matches o'k.
  EXPECT_TRUE(Holds("Label LIKE '%''%'", row));
  EXPECT_FALSE(Holds("ItemName LIKE '%RED%'", row));
  EXPECT_TRUE(Holds("UPPER(ItemName) LIKE '%RED%'", row));
  EXPECT_TRUE(Holds("UPPER(ItemName) LIKE UPPER('%red%')", row));
  EXPECT_TRUE(Holds("'Dark Red chair' LIKE ItemName", row)) << "a pattern read from the row";
  EXPECT_FALSE(Holds("'Dark Red chairs' LIKE ItemName", row));
}

TEST_F(SqlEvaluatorTest, UpperUsesTheAnsiUpperCaseOfWindows1252) {
  // Subtracting 0x20 is not enough here: E9 becomes C9, but FF becomes 9F and 9A becomes 8A.
  auto row = RowBuilder(*schema_).Int("ID", 1).Str("ItemName", "caf\xE9 \xFF\x9A").Done();
  EXPECT_TRUE(Holds("UPPER(ItemName) LIKE 'CAF\xC9 \x9F\x8A'", row));
  EXPECT_FALSE(Holds("ItemName LIKE 'CAF\xC9%'", row));
}

TEST_F(SqlEvaluatorTest, AShortStringLengthByteBeyondTheFieldIsCutAtTheField) {
  auto row = RowBuilder(*schema_).Int("ID", 1).Str("Color", "ABC").Done();
  // The first byte of this layout is the length. Claiming 250 must yield exactly 20 characters,
  // which the patterns of 20 and 21 underscores check from both sides.
  row[schema_->Field(2).offset] = 250;  // claims more than the 20 characters the field holds
  EXPECT_TRUE(Holds("Color LIKE 'ABC%'", row));
  EXPECT_TRUE(Holds("Color LIKE '" + std::string(20, '_') + "'", row));
  EXPECT_FALSE(Holds("Color LIKE '" + std::string(21, '_') + "'", row));
}

TEST_F(SqlEvaluatorTest, ARecordShorterThanTheLayoutIsRefused) {
  auto row = RowBuilder(*schema_).Int("ID", 1).Done();
  // One missing byte at the end is enough to refuse the record, even though the condition reads
  // only ID.
  row.resize(row.size() - 1);
  EXPECT_THROW(Holds("ID = 1", row), EffException);
}

}  // namespace
}  // namespace ff::sql
