/*
 * Runs SELECT and DELETE statements from text to result against an in-memory fake database. The
 * fixture registers three tables with their indexes, the helpers fill them and execute parsed
 * statements, and the tests then inspect either the result table or the rows left in the fake. Row
 * order matters in many cases, because it shows whether rows were read by index, by reference
 * number or through a sort. The delete cases also check locking, failure halfway and that tables
 * are closed again.
 */
#include <gtest/gtest.h>

#include "engine/sql/SqlErrors.h"
#include "engine/sql/SqlExecutor.h"
#include "engine/sql/SqlParser.h"
#include "tests/engine/sql/FakeSqlDatabase.h"
#include "tests/engine/sql/SqlTestTables.h"

namespace ff::sql {
namespace {

using testing::FakeSqlDatabase;
using testing::FakeTableData;
using testing::RowBuilder;

class SqlExecutorTest : public ::testing::Test {
 protected:
  SqlExecutorTest()
      : images_(database_.AddTable(testing::ImagesSchema())),
        def_(database_.AddTable(testing::InventoryDefSchema())),
        inventory_(database_.AddTable(testing::InventorySchema())) {
    // Each entry gives the index number, its first field and whether it ignores case. Field 0 is
    // ID here, and field 7 of InventoryDef is TabOrder, so a condition on Type finds no index.
    images_.indexes = {{1, 0, true}, {2, 0, true}};
    def_.indexes = {{1, 7, true}};
    inventory_.indexes = {{1, 0, false}};
  }

  std::unique_ptr<SqlStatement> Parsed(const std::string& text) {
    SqlParseResult parsed = ParseSql(text);
    EXPECT_TRUE(parsed.statement) << parsed.errors.Render(text);
    return std::move(parsed.statement);
  }

  std::unique_ptr<SqlResultTable> Select(const std::string& text) {
    // The statement is destroyed when this helper returns, so the result has to stand without it.
    std::unique_ptr<SqlStatement> statement = Parsed(text);
    return ExecuteSqlSelect(*statement, database_);
  }

  int64_t Delete(const std::string& text) {
    std::unique_ptr<SqlStatement> statement = Parsed(text);
    return ExecuteSqlDelete(*statement, database_);
  }

  // One integer column of every result row.
  static std::vector<int64_t> Column(const SqlResultTable& result, int field) {
    std::vector<int64_t> values;
    // A null is turned into -999, a value that no expected list contains, so an unexpected null
    // shows up as a mismatch.
    for (size_t i = 0; i < result.RowCount(); ++i)
      values.push_back(SqlRecordReader(result.Schema(), result.Row(i)).Integer(field).value_or(-999));
    return values;
  }

  void AddImage(int id, int secId) {
    images_.Insert(RowBuilder(*images_.schema).Int("ID", id).Int("SecID", secId).Str("GraphicType", ".jpg").Done());
  }

  // Length is derived from type, so a result that mixes up rows or columns is noticed: type 3 must
  // come with length 30. The returned number is the slot the row occupies, which lets a test free
  // it later.
  uint64_t AddDef(int type, const std::string& name, int tabOrder) {
    return def_.Insert(RowBuilder(*def_.schema)
                           .Int("Type", type)
                           .Str("Name", name)
                           .Int("Length", 10 * type)
                           .Int("TabOrder", tabOrder)
                           .Done());
  }

  // Must stay declared before the three references: members are initialised in declaration order,
  // and the references are bound to what its AddTable returns.
  FakeSqlDatabase database_;
  FakeTableData& images_;
  FakeTableData& def_;
  FakeTableData& inventory_;
};

TEST_F(SqlExecutorTest, NoMatchingRowGivesAnEmptyResultWithTheTablesFields) {
  inventory_.Insert(RowBuilder(*inventory_.schema).Int("ID", 1).Done());
  auto result = Select("Select * From Inventory WHERE Inventory.ID = 0");
  EXPECT_EQ(result->RowCount(), 0u);
  ASSERT_EQ(result->Schema().FieldCount(), inventory_.schema->FieldCount());
  EXPECT_EQ(result->Schema().Field(2).name, "Color");
  EXPECT_EQ(result->Schema().Field(2).type, fft::kShortAnsiStr);
  // Color is declared with 20 characters, and its length of 21 includes the leading length byte.
  EXPECT_EQ(result->Schema().Field(2).length, 21);
}

TEST_F(SqlExecutorTest, PicturesOfOneRecordInPictureNumberOrder) {
  AddImage(5, 3);
  AddImage(7, 1);
  AddImage(5, 1);
  AddImage(4, 9);
  AddImage(5, 2);
  // The rows with ID 5 were inserted with SecID 3, 1, 2, so the expected 1, 2, 3 can only come
  // from the second sort column.
  auto result = Select("SELECT * FROM Images where Images.ID = 5 ORDER BY Images.ID, Images.SecID");
  EXPECT_EQ(Column(*result, 0), (std::vector<int64_t>{5, 5, 5}));
  EXPECT_EQ(Column(*result, 1), (std::vector<int64_t>{1, 2, 3}));
}

TEST_F(SqlExecutorTest, OrderByDescendingOnAColumnNotSelectedKeepsEqualRowsInReadOrder) {
  AddDef(2, "b", 5);
  AddDef(3, "a", 7);
  AddDef(4, "c", 5);
  AddDef(5, "d", 1);
  // The sort column is missing from the select list, so its values have to come from the table's
  // record. Types 2 and 4 tie on TabOrder 5 and must stay in that order, so sorting upwards and
  // reversing the result would be wrong.
  auto result = Select("SELECT Type FROM InventoryDef ORDER BY TabOrder DESC");
  EXPECT_EQ(Column(*result, 0), (std::vector<int64_t>{3, 2, 4, 5}));
}

TEST_F(SqlExecutorTest, OrderByStringPutsNullFirstThenCodePageOrder) {
  AddDef(1, "a", 1);
  AddDef(2, "\xE9", 1);
  // This row has no Name, which makes it the null of the test. The others sort by byte value: B is
  // 42 hex, a is 61 and the accented letter is E9. Descending order is the exact reverse, with the
  // null last.
  def_.Insert(RowBuilder(*def_.schema).Int("Type", 3).Done());
  AddDef(4, "B", 1);
  EXPECT_EQ(Column(*Select("SELECT Type FROM InventoryDef ORDER BY Name"), 0), (std::vector<int64_t>{3, 4, 1, 2}));
  EXPECT_EQ(Column(*Select("SELECT Type FROM InventoryDef ORDER BY Name DESC"), 0), (std::vector<int64_t>{2, 1, 4, 3}));
}

TEST_F(SqlExecutorTest, ReportColumnsComeInReferenceNumberOrderAfterASlotIsReused) {
  AddDef(2, "Title", 1);
  uint64_t freed = AddDef(12, "Title label", 2);
  AddDef(14, "Colour", 3);
  // Emptying the slot by hand stands in for a deletion, so that the next insert lands between
  // Title and Colour. Price is inserted last but must be read second.
  def_.slots[freed].reset();
  AddDef(3, "Price", 4);  // takes the freed slot
  auto result = Select(
      "SELECT Type, Name, Length FROM InventoryDef where ((InventoryDef.Type > 1) AND "
      "(InventoryDef.Type < 9)) OR (InventoryDef.Type = 14)");
  EXPECT_EQ(Column(*result, 0), (std::vector<int64_t>{2, 3, 14}));
  ASSERT_EQ(result->Schema().FieldCount(), 3);
  EXPECT_EQ(*SqlRecordReader(result->Schema(), result->Row(1)).String(1), "Price");
  EXPECT_EQ(Column(*result, 2), (std::vector<int64_t>{20, 30, 140}));
}

TEST_F(SqlExecutorTest, NullValuesStayNullInTheResult) {
  auto schema = *def_.schema;
  auto row = RowBuilder(schema).Int("Type", 2).Int("TabOrder", 1).Done();
  def_.Insert(row);
  // The columns are selected in another order than the table has them, so the null marks must move
  // along with their fields: Name becomes field 0 and Type field 1.
  auto result = Select("SELECT Name, Type, Length FROM InventoryDef");
  SqlRecordReader reader(result->Schema(), result->Row(0));
  EXPECT_TRUE(reader.IsNull(0));
  EXPECT_EQ(reader.Integer(1), 2);
  EXPECT_TRUE(reader.IsNull(2));
}

TEST_F(SqlExecutorTest, OrTermsReadIndexThenTableAndProduceEachRowOnce) {
  AddDef(2, "x", 9);  // both terms
  AddDef(2, "y", 1);  // second term only
  AddDef(7, "z", 3);  // first term only
  AddDef(7, "w", 3);  // first term only
  // TabOrder has an index and Type has none, so the two terms are read in different ways. Row x
  // satisfies both, is produced by the first term, and must be skipped when the second term meets
  // it again.
  auto result = Select("SELECT Name FROM InventoryDef WHERE TabOrder > 2 OR Type = 2");
  std::vector<std::string> names;
  for (size_t i = 0; i < result->RowCount(); ++i)
    names.push_back(*SqlRecordReader(result->Schema(), result->Row(i)).String(0));
  // Index order first (TabOrder 3, 3, 9), then the sequential term's remaining row.
  EXPECT_EQ(names, (std::vector<std::string>{"z", "w", "x", "y"}));
}

TEST_F(SqlExecutorTest, DeleteRemovesTheMatchingRowsAndReportsTheCount) {
  AddImage(5, 1);
  AddImage(6, 1);
  AddImage(5, 2);
  // Only the row with ID 5 and SecID 2 goes, which leaves a single row with ID 5 for the next
  // statement to count.
  EXPECT_EQ(Delete("DELETE FROM Images where (Images.ID = 5 AND Images.SecID = 2)"), 1);
  EXPECT_EQ(Delete("DELETE FROM Images where Images.ID = 5"), 1);
  EXPECT_EQ(images_.LiveRows(), 1u);
  EXPECT_EQ(Delete("DELETE FROM Images where Images.ID = 99"), 0);
  EXPECT_EQ(images_.LiveRows(), 1u);
  EXPECT_EQ(Delete("DELETE FROM Images"), 1);
  EXPECT_EQ(images_.LiveRows(), 0u);
  EXPECT_EQ(images_.openCount, 0) << "every table opened for a statement is closed again";
}

TEST_F(SqlExecutorTest, DeleteOnATableLockedElsewhereFailsAndDeletesNothing) {
  AddImage(5, 1);
  images_.lockedByOther = true;
  try {
    // A delete needs an exclusive lock on the whole table, and the refusal has to come before a
    // row is touched.
    Delete("DELETE FROM Images where Images.ID = 5");
    FAIL() << "the lock was refused";
  } catch (const EffException& e) {
    EXPECT_EQ(std::string(e.what()), "A lock request (type Exclusive, Table, file Images) was rejected.");
  }
  EXPECT_EQ(images_.LiveRows(), 1u);
}

TEST_F(SqlExecutorTest, DeleteFailingHalfwayDeletesNothing) {
  for (int i = 1; i <= 4; ++i) AddImage(5, i);
  // Four rows match and the fake is set to fail after two deletes, so a final count of four means
  // that the rows already deleted were put back.
  images_.deletesBeforeFailure = 2;
  EXPECT_THROW(Delete("DELETE FROM Images where Images.ID = 5"), EffException);
  EXPECT_EQ(images_.LiveRows(), 4u);
}

TEST_F(SqlExecutorTest, TableThatCannotBeOpenedIsNamed) {
  try {
    Select("SELECT * FROM Missing");
    FAIL();
  } catch (const ESqlError& e) {
    EXPECT_EQ(e.ReplyText(),
              "Unable to open table: Missing. Ensure the table exists and is not in use by another "
              "process. (Table does not exist [Missing])")
        << "the fixed text, then what the engine said";
  }
}

}  // namespace
}  // namespace ff::sql
