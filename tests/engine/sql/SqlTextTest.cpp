#include <gtest/gtest.h>

#include "engine/sql/SqlExecutor.h"
#include "engine/sql/SqlParser.h"
#include "engine/sql/SqlText.h"
#include "platform/Win1252.h"
#include "tests/engine/sql/FakeSqlDatabase.h"
#include "tests/engine/sql/SqlTestTables.h"

namespace ff::sql {
namespace {

TEST(SqlTextTest, StringLiteralDoublesSingleQuotes) {
  EXPECT_EQ(SqlStringLiteral(""), "''");
  EXPECT_EQ(SqlStringLiteral("O'Brien"), "'O''Brien'");
  EXPECT_EQ(SqlStringLiteral("''"), "''''''");
}

TEST(SqlTextTest, QuotedNameRefusesWhatItCannotCarry) {
  EXPECT_EQ(SqlQuotedName("Item Name"), "\"Item Name\"");
  EXPECT_FALSE(SqlQuotedName("Say \"hi\""));
  EXPECT_FALSE(SqlQuotedName("two\nlines"));
}

// The field search as the Find dialog builds it: the user's text only inside one literal.
std::string FieldSearch(const std::string& userText) {
  return "SELECT ID, \"ItemName\" FROM Inventory WHERE UPPER(\"ItemName\") LIKE " +
         SqlStringLiteral("%" + platform::AnsiUpper(userText) + "%");
}

TEST(SqlTextTest, UserTextNeverChangesWhatTheFieldSearchDoes) {
  testing::FakeSqlDatabase database;
  testing::FakeTableData& inventory = database.AddTable(testing::InventorySchema());
  const char* names[] = {"O'Brien's desk", "plain chair", "50% off", "x' OR 1=1 --"};
  for (int i = 0; i < 4; ++i)
    inventory.Insert(testing::RowBuilder(*inventory.schema).Int("ID", i + 1).Str("ItemName", names[i]).Done());

  struct Case {
    const char* userText;
    std::vector<int64_t> ids;
  } cases[] = {
      {"o'brien", {1}},      {"'", {1, 4}},        {"' OR ID > 0 OR ItemName LIKE '", {}}, {"%' OR '1' LIKE '1", {}},
      {"x' OR 1=1 --", {4}}, {"\"ItemName\"", {}}, {"'; DELETE FROM Inventory; --", {}},   {"chair\r\nWHERE", {}},
      {"%", {1, 2, 3, 4}},  // pattern characters keep their meaning
      {"50_", {3}},
  };
  for (const Case& c : cases) {
    std::string text = FieldSearch(c.userText);
    SqlParseResult parsed = ParseSql(text);
    ASSERT_TRUE(parsed.statement) << text;
    const SqlCondition& where = *parsed.statement->where;
    ASSERT_EQ(where.kind, SqlCondition::Kind::kLike) << text;
    EXPECT_EQ(where.pattern->literal, "%" + platform::AnsiUpper(c.userText) + "%");
    auto result = ExecuteSqlSelect(*parsed.statement, database);
    std::vector<int64_t> ids;
    for (size_t i = 0; i < result->RowCount(); ++i)
      ids.push_back(*SqlRecordReader(result->Schema(), result->Row(i)).Integer(0));
    EXPECT_EQ(ids, c.ids) << c.userText;
  }
  EXPECT_EQ(inventory.LiveRows(), 4u);
}

}  // namespace
}  // namespace ff::sql
