/*
 * Runs SQL text against two small tables and checks rows, order, cursor movement, delete counts
 * and error messages. The fixture fills Images and Inventory through table datasets, which stay
 * open while the tests run their statements through one shared query. Reading tests mostly go
 * through Column, which opens the query, collects one field and closes it again. Deleting tests
 * use ExecSQL and then look at the tables through imagesTable.
 */
#include <gtest/gtest.h>

#include "engine/client/TffClient.h"
#include "engine/client/TffDatabase.h"
#include "engine/client/TffQuery.h"
#include "engine/client/TffSession.h"
#include "engine/client/TffTable.h"
#include "engine/common/Exceptions.h"
#include "engine/server/TffServerEngine.h"
#include "engine/sql/SqlText.h"
#include "tests/support/LocalDatabase.h"

namespace ff {
namespace {

// The program's Images and Inventory tables with a few rows, and a query on them.
class Queries : public ::testing::Test, protected testsupport::LocalDatabase {
 protected:
  Queries() : LocalDatabase("Query") {
    TffDataDictionary images(8192);
    images.AddField("ID", "Record ID", fftInt32, 0, 0, true);
    images.AddField("SecID", "Image ID", fftInt32, 0, 0, true);
    images.AddField("GraphicType", "Graphic Type", fftNullAnsiStr, 4, 0, true);
    images.AddIndex("InvID", "Inventory Record ID", 0, 1, {0}, {}, true, true, true);
    images.AddIndex("ImageID", "Image ID", 0, 2, {0, 1}, {}, true, true, true);
    Ffdbbase::Check(database.CreateTable(true, "Images", images));
    TffDataDictionary inventory(8192);
    inventory.AddField("ID", "Record ID", fftInt32, 0, 0, true);
    inventory.AddField("Colour Name", "", fftNullAnsiStr, 20, 0, false);
    inventory.AddIndex("ID", "Record ID", 0, 1, {0}, {}, true, true, true);
    Ffdbbase::Check(database.CreateTable(true, "Inventory", inventory));

    Prepare(imagesTable, "Images");
    imagesTable.Open();
    // The rows go in out of order, so a result sorted by SecID proves that ORDER BY did the work.
    for (auto [id, sec] : std::vector<std::pair<int, int>>{{2, 3}, {1, 1}, {2, 1}, {2, 2}}) {
      imagesTable.Append();
      imagesTable.FieldByName("ID").SetAsInteger(id);
      imagesTable.FieldByName("SecID").SetAsInteger(sec);
      imagesTable.FieldByName("GraphicType").SetAsString(".JPG");
      imagesTable.Post();
    }
    Prepare(inventoryTable, "Inventory");
    inventoryTable.Open();
    int id = 1;
    // IDs run from 1 in this order, so 4 is the mixed-case Red, 5 the only colour without red, and
    // 6 the one with a quote. The tests below rely on these numbers.
    for (const char* colour : {"RED", "DARK RED", "REDWOOD", "Red", "BLUE", "O'HARA RED"}) {
      inventoryTable.Append();
      inventoryTable.FieldByName("ID").SetAsInteger(id++);
      inventoryTable.FieldByName("Colour Name").SetAsString(colour);
      inventoryTable.Post();
    }
    query.SetDatabaseName("dbQuery");
    query.SetSessionName("sQuery");
    // A small time-out matters to the delete test that runs into a record lock.
    query.SetTimeout(200);
  }

  // Sets the three names a table dataset needs, so it must be called before Open.
  template <typename T>
  void Prepare(T& dataset, const char* name) {
    dataset.SetDatabaseName("dbQuery");
    dataset.SetSessionName("sQuery");
    dataset.SetTableName(name);
  }

  // Returns the field's text for the rows in result order, or an empty vector when nothing
  // matches. The query is closed first because an open one refuses new SQL text, and closed at the
  // end so that the next caller can set its own.
  std::vector<std::string> Column(const std::string& sql, const char* field) {
    query.Close();
    query.SetSQLText(sql);
    query.Open();
    std::vector<std::string> values;
    for (query.First(); !query.Eof(); query.Next()) values.push_back(query.FieldByName(field).AsString());
    query.Close();
    return values;
  }

  TffTable imagesTable;
  TffTable inventoryTable;
  TffQuery query;
};

TEST_F(Queries, ThePicturesOfARecordComeOrderedBySecID) {
  EXPECT_EQ(Column("SELECT * FROM Images where Images.ID = 2 ORDER BY Images.ID, Images.SecID", "SecID"),
            (std::vector<std::string>{"1", "2", "3"}));
  EXPECT_EQ(Column("SELECT * FROM Images where Images.ID = 0 ORDER BY Images.ID, Images.SecID", "SecID"),
            (std::vector<std::string>{}));
}

TEST_F(Queries, AResultIsWalkedBackFromItsLastRow) {
  query.SetSQLText("SELECT * FROM Inventory WHERE UPPER(Inventory.\"Colour Name\") LIKE '%RED%'");
  query.Open();
  query.Last();
  // Last sets Eof at once while still standing on a row, so the ID of that row can be read on the
  // next line.
  EXPECT_TRUE(query.Eof());
  std::vector<int> walked{query.FieldByName("ID").AsInteger()};
  // Bof becomes true only when Prior finds no earlier row. Were it set on arrival at the first
  // row, ID 1 would be missing from the list.
  for (query.Prior(); !query.Bof(); query.Prior()) walked.push_back(query.FieldByName("ID").AsInteger());
  EXPECT_EQ(walked, (std::vector<int>{6, 4, 3, 2, 1}));
  query.Last();
  // The result holds 1, 2, 3, 4 and 6, so three steps back from 6 pass 4 and 3 and end on 2.
  EXPECT_EQ(query.MoveBy(-3), -3);
  EXPECT_EQ(query.FieldByName("ID").AsInteger(), 2);
  EXPECT_EQ(query.MoveBy(1), 1);
  EXPECT_EQ(query.FieldByName("ID").AsInteger(), 3);
  query.Close();
}

TEST_F(Queries, AResultIsReadOnly) {
  query.SetSQLText("Select * From Inventory WHERE Inventory.ID = 1");
  query.Open();
  EXPECT_EQ(query.RecordCount(), 1);
  EXPECT_THROW(query.Edit(), std::exception);
  EXPECT_THROW(query.SetSQLText("x"), EffDatabaseError);
}

// LIKE itself is case-sensitive. Record 4, Red, matches only when UPPER turns the column into
// capitals first; the plain column leaves it out.
TEST_F(Queries, APatternComparesLettersExactly) {
  EXPECT_EQ(Column("SELECT ID, \"Colour Name\" FROM Inventory WHERE UPPER(\"Colour Name\") LIKE '%RED%'", "ID"),
            (std::vector<std::string>{"1", "2", "3", "4", "6"}));
  EXPECT_EQ(Column("SELECT ID, \"Colour Name\" FROM Inventory WHERE \"Colour Name\" LIKE '%RED%'", "ID"),
            (std::vector<std::string>{"1", "2", "3", "6"}));
}

TEST_F(Queries, UserTextOnlyEverEntersAsAQuotedLiteral) {
  // The quote must be escaped inside the literal, or it would end the string early and the
  // statement would not parse as meant.
  std::string hostile = "O'HARA";
  std::string sql =
      "SELECT ID FROM Inventory WHERE UPPER(\"Colour Name\") LIKE " + sql::SqlStringLiteral("%" + hostile + "%");
  EXPECT_EQ(Column(sql, "ID"), (std::vector<std::string>{"6"}));
  // Pasted in unquoted, this text would close the literal and add a condition that is true for all
  // six records. As a literal it is just an unusual colour name, so nothing matches.
  std::string injection = "x' OR ID > 0 OR 'a' LIKE 'a";
  sql = "SELECT ID FROM Inventory WHERE UPPER(\"Colour Name\") LIKE " + sql::SqlStringLiteral("%" + injection + "%");
  EXPECT_EQ(Column(sql, "ID"), (std::vector<std::string>{}));
}

// Three of the four rows have ID 2: the first statement takes one, the second the remaining two,
// and the third finds none, which counts as success with 0 rows. Only the row with ID 1 is left.
TEST_F(Queries, DeleteReportsTheRowsItRemoved) {
  query.SetSQLText("DELETE FROM Images where (Images.ID = 2 AND Images.SecID = 3)");
  query.ExecSQL();
  EXPECT_EQ(query.RowsAffected(), 1);
  query.SetSQLText("DELETE FROM Images where Images.ID = 2");
  query.ExecSQL();
  EXPECT_EQ(query.RowsAffected(), 2);
  query.SetSQLText("DELETE FROM Images where Images.ID = 2");
  query.ExecSQL();
  EXPECT_EQ(query.RowsAffected(), 0);
  imagesTable.Close();
  imagesTable.Open();
  EXPECT_EQ(imagesTable.RecordCount(), 1);
}

TEST_F(Queries, DeleteOnATableAnotherCursorHoldsFailsAndDeletesNothing) {
  imagesTable.First();
  // Without an index the first record is the first one added, ID 2 with SecID 3, so the lock is on
  // a row the statement has to delete.
  imagesTable.Edit();  // a record lock held by another cursor
  query.SetSQLText("DELETE FROM Images where Images.ID = 2");
  try {
    query.ExecSQL();
    // FAIL records the failure and returns from the test without throwing, so the catch below
    // cannot swallow it.
    FAIL();
  } catch (const EffDatabaseError& e) {
    EXPECT_EQ(e.ErrorCode(), res::kDsQueryExecFailed);
    EXPECT_NE(std::string(e.what()).find("Query execution failed: \r\n"), std::string::npos);
  }
  imagesTable.Cancel();
  // All four rows remain, including the two with ID 2 that nobody had locked.
  EXPECT_EQ(imagesTable.RecordCount(), 4);
}

TEST_F(Queries, ASyntaxErrorRaisesAtPrepareWithTheListing) {
  query.SetSQLText("SELEC * FROM Images");
  try {
    query.Prepare();
    FAIL();
  } catch (const EffDatabaseError& e) {
    std::string message = e.what();
    EXPECT_EQ(e.ErrorCode(), res::kDsQueryPrepareFailed);
    // rfind with position 0 can match only at the start, so this tests the beginning of the
    // message; the listing with its numbered source line follows.
    EXPECT_EQ(message.rfind("Stowbase: Query preparation failed: \r\n", 0), 0u) << message;
    EXPECT_NE(message.find("    1  SELEC * FROM Images"), std::string::npos) << message;
    EXPECT_NE(message.find("    1 error"), std::string::npos) << message;
  }
  EXPECT_FALSE(query.Prepared());
}

TEST_F(Queries, AnUnknownColumnAndAMissingStatementAreRefused) {
  query.SetSQLText("SELECT Nothing FROM Images");
  EXPECT_THROW(query.Prepare(), EffDatabaseError);
  // Blank text is accepted when it is set and refused at Prepare, with a code of its own.
  query.SetSQLText("   ");
  try {
    query.Prepare();
    FAIL();
  } catch (const EffDatabaseError& e) {
    EXPECT_EQ(e.ErrorCode(), res::kDsNoSql);
  }
}

TEST_F(Queries, ReportColumnsComeInReferenceOrderAfterASlotIsReused) {
  TffDataDictionary def(8192);
  def.AddField("Type", "", fftInt32, 0, 0, true);
  def.AddField("Name", "", fftNullAnsiStr, 30, 0, true);
  def.AddField("Length", "", fftInt32, 0, 0, true);
  Ffdbbase::Check(database.CreateTable(true, "InventoryDef", def));
  TffTable table;
  Prepare(table, "InventoryDef");
  table.Open();
  auto add = [&](int type, const char* name) {
    table.Append();
    table.FieldByName("Type").SetAsInteger(type);
    table.FieldByName("Name").SetAsString(name);
    table.FieldByName("Length").SetAsInteger(10);
    table.Post();
  };
  add(2, "First");
  add(3, "Second");
  add(12, "Label");
  add(4, "Third");
  table.First();
  table.Delete();  // frees the first slot
  // The new record takes the freed first slot, so without ORDER BY it comes ahead of Second and
  // Third although it was added last. Label has type 12, which is neither below 9 nor equal to 14,
  // so the condition drops it.
  add(5, "Reused");
  EXPECT_EQ(Column("SELECT Type, Name, Length FROM InventoryDef where ((InventoryDef.Type > 1) AND "
                   "(InventoryDef.Type < 9)) OR (InventoryDef.Type = 14)",
                   "Name"),
            (std::vector<std::string>{"Reused", "Second", "Third"}));
}

}  // namespace
}  // namespace ff
