/*
 * Checks how parsed SQL is bound to a table's schema: which field numbers the names become and
 * which messages the errors carry. BindText takes a text through parsing, the database name check
 * and binding; BindError runs the same path and turns a raised ESqlError into its reply text.
 */
#include <gtest/gtest.h>

#include "engine/sql/SqlBinder.h"
#include "engine/sql/SqlErrors.h"
#include "engine/sql/SqlParser.h"
#include "tests/engine/sql/SqlTestTables.h"

namespace ff::sql {
namespace {

// Keeps the statement beside the binding result because binding also writes into it: the tests
// read the resolved field number of the WHERE column from there.
struct Bound {
  std::unique_ptr<SqlStatement> statement;
  SqlBoundStatement bound;
};

Bound BindText(const std::string& text, std::shared_ptr<const SqlTableSchema> schema) {
  SqlParseResult parsed = ParseSql(text);
  EXPECT_TRUE(parsed.statement) << parsed.errors.Render(text);
  Bound b;
  b.statement = std::move(parsed.statement);
  // Raises ESqlError like the binding itself, so BindError reports a wrong database name in the
  // same way.
  CheckSqlDatabaseName(*b.statement, "Inventory");
  b.bound = BindSqlStatement(*b.statement, std::move(schema));
  return b;
}

// The text of the ESqlError binding raises, or "" when it succeeds.
std::string BindError(const std::string& text) {
  try {
    BindText(text, testing::InventorySchema());
  } catch (const ESqlError& e) {
    EXPECT_EQ(e.MessageNumber(), msg::kSqlPrepareFailed);
    return e.ReplyText();
  }
  return "";
}

TEST(SqlBinderTest, ResolvesColumnsWithoutRegardToCaseUnlessQuoted) {
  Bound b = BindText(
      "SELECT id, \"Color\", inventory.ITEMNAME FROM Inventory WHERE Inventory.Qty = 1 "
      "ORDER BY label DESC",
      testing::InventorySchema());
  // Follows the order of the select list, not of the dictionary: id is field 0, Color is 2 and
  // ITEMNAME is 1.
  EXPECT_EQ(b.bound.selectedFields, (std::vector<int>{0, 2, 1}));
  EXPECT_EQ(b.statement->where->column.field, 4);
  ASSERT_EQ(b.bound.orderKeys.size(), 1u);
  EXPECT_EQ(b.bound.orderKeys[0].field, 8);
  EXPECT_TRUE(b.bound.orderKeys[0].descending);
}

TEST(SqlBinderTest, StarSelectsEveryFieldInDictionaryOrder) {
  Bound b = BindText("SELECT * FROM Images", testing::ImagesSchema());
  EXPECT_EQ(b.bound.selectedFields, (std::vector<int>{0, 1, 2, 3}));
}

TEST(SqlBinderTest, Errors) {
  // The quoted "color" fails because quoting makes the letter case count, while the field is
  // Color. An unknown name in ORDER BY has a message of its own, which repeats any table prefix.
  struct Case {
    const char* text;
    const char* error;
  } cases[] = {
      {"SELECT Colour FROM Inventory", "Unknown field:Colour"},
      {"SELECT \"color\" FROM Inventory", "Unknown field:color"},
      {"SELECT * FROM Inventory WHERE Nope = 1", "Unknown field:Nope"},
      {"SELECT * FROM Inventory WHERE Images.ID = 1", "Unknown table: Images"},
      {"SELECT Images.ID FROM Inventory", "Unknown table: Images"},
      {"SELECT * FROM Inventory WHERE ItemName = 1", "Operator/operand mismatch"},
      {"SELECT * FROM Inventory WHERE UPPER(ID) LIKE 'x'", "Operator/operand mismatch"},
      {"SELECT * FROM Inventory WHERE Notes = 1", "Invalid field reference:Notes"},
      {"SELECT * FROM Inventory WHERE Notes LIKE 'x'", "Invalid field reference:Notes"},
      {"SELECT * FROM Inventory ORDER BY Colour", "Unknown column specified in ORDER BY clause: Colour"},
      {"SELECT * FROM Inventory ORDER BY Images.ID", "Unknown column specified in ORDER BY clause: Images.ID"},
      {"SELECT * FROM Other.Inventory",
       "The referenced database name Other does not match the current database, Inventory."},
  };
  for (const Case& c : cases) EXPECT_EQ(BindError(c.text), c.error) << c.text;
  // The prefix differs from Inventory only in letter case, so it passes the database name check.
  EXPECT_EQ(BindError("SELECT * FROM inventory.Inventory WHERE ID = 1"), "");
}

TEST(SqlBinderTest, OrderByTakesAtMost64Columns) {
  // One ID and 63 more make 64 columns, the most allowed; repeating a column is accepted. Adding
  // Qty makes 65, and the message names that first column over the limit.
  std::string list = "ID";
  for (int i = 1; i < 64; ++i) list += ", ID";
  EXPECT_EQ(BindError("SELECT * FROM Inventory ORDER BY " + list), "");
  EXPECT_EQ(BindError("SELECT * FROM Inventory ORDER BY " + list + ", Qty"),
            "Too many columns specified in ORDER BY clause (at most 64): Qty");
}

}  // namespace
}  // namespace ff::sql
