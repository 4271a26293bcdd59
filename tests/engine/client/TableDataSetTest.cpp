/*
 * Exercises a table dataset the way the program uses one: opening, moving, editing, searching,
 * switching indexes and creating tables. The fixture creates InventoryDef and Inventory and
 * prepares a dataset for each without opening it, so a test can choose an index first. Most tests
 * add records with AddRecord and then check where the dataset stands, since the current record
 * after each operation is part of what callers depend on. Where two users matter, a second dataset
 * is opened on the same table.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/client/EDatabaseError.h"
#include "engine/client/TffClient.h"
#include "engine/client/TffDatabase.h"
#include "engine/client/TffSession.h"
#include "engine/client/TffTable.h"
#include "engine/common/Exceptions.h"
#include "engine/server/TffServerEngine.h"
#include "tests/support/EngineErrors.h"
#include "tests/support/LocalDatabase.h"

namespace ff {
namespace {

using testsupport::CodeOf;
using testsupport::ErrorOf;

// The program's own tables, as the design is saved into them.
TffDataDictionary DefinitionDictionary() {
  // Index fields are given by zero-based position, so the 7 below means TabOrder. Inserting a
  // field ahead of it would make the index cover another column.
  TffDataDictionary dict(8192);
  dict.AddField("Type", "Field Type", fftInt32, 0, 0, true);
  dict.AddField("Name", "Field Name,Label Caption", fftNullAnsiStr, 30, 0, true);
  dict.AddField("Length", "Field Length", fftInt32, 0, 0, true);
  dict.AddField("XLoc", "X coord upper left of field", fftInt32, 0, 0, true);
  dict.AddField("YLoc", "Y coord upper left of field", fftInt32, 0, 0, true);
  dict.AddField("Width", "Width of Field in pixels", fftInt32, 0, 0, true);
  dict.AddField("Height", "Height of Field in pixels", fftInt32, 0, 0, true);
  dict.AddField("TabOrder", "TabOrder of Field", fftInt32, 0, 0, true);
  dict.AddIndex("TabOrder", "Tab Order", 0, 1, {7}, {}, true, true, true);
  return dict;
}

TffDataDictionary InventoryDictionary() {
  // The limits here are used by the tests: Title holds 30 characters, and only ID is required, so
  // records may leave the other fields unset.
  TffDataDictionary dict(8192);
  dict.AddField("ID", "Record ID", fftInt32, 0, 0, true);
  dict.AddField("Title", "", fftNullAnsiStr, 30, 0, false);
  dict.AddField("Price", "", fftCurrency, 9, 2, false);
  dict.AddField("Count", "", fftInt32, 6, 0, false);
  dict.AddField("Bought", "", fftDateTime, 0, 0, false);
  dict.AddIndex("ID", "Record ID", 0, 1, {0}, {}, true, true, true);
  return dict;
}

class TableDataSet : public ::testing::Test, protected testsupport::LocalDatabase {
 protected:
  TableDataSet() : LocalDatabase("Data") {
    Ffdbbase::Check(database.CreateTable(true, "InventoryDef", DefinitionDictionary()));
    Ffdbbase::Check(database.CreateTable(true, "Inventory", InventoryDictionary()));
    Prepare(inventory, "Inventory");
    Prepare(definition, "InventoryDef");
  }

  void Prepare(TffTable& table, const char* name) {
    table.SetDatabaseName("dbData");
    table.SetSessionName("sData");
    table.SetTableName(name);
  }

  // The dataset must be open. After Post it stands on the new record, which several tests use
  // without moving first.
  void AddRecord(int id, const std::string& title, double price) {
    inventory.Append();
    inventory.FieldByName("ID").SetAsInteger(id);
    inventory.FieldByName("Title").SetAsString(title);
    inventory.FieldByName("Price").SetAsCurrency(price);
    inventory.Post();
  }

  // Walks in the order of the current index, or in the order of adding when none is set. It moves
  // the dataset, leaving it at the end.
  std::vector<int> IdsInOrder() {
    std::vector<int> ids;
    for (inventory.First(); !inventory.Eof(); inventory.Next()) ids.push_back(inventory.FieldByName("ID").AsInteger());
    return ids;
  }

  TffTable inventory;
  TffTable definition;
};

TEST_F(TableDataSet, OpeningOnAnIndexWalksInItsOrder) {
  inventory.Open();
  for (int id : {30, 10, 20}) AddRecord(id, "t" + std::to_string(id), id * 1.5);
  EXPECT_EQ(IdsInOrder(), (std::vector<int>{30, 10, 20}));
  // The index is changed while the table is open; the next walk follows it without reopening.
  inventory.SetIndexName("ID");
  EXPECT_EQ(IdsInOrder(), (std::vector<int>{10, 20, 30}));
  EXPECT_EQ(inventory.RecordCount(), 3);
  inventory.Last();
  EXPECT_EQ(inventory.FieldByName("ID").AsInteger(), 30);
  EXPECT_TRUE(inventory.Eof());
  inventory.Prior();
  EXPECT_EQ(inventory.FieldByName("ID").AsInteger(), 20);
  // From 20 only one record lies before, so the move stops at 10 and returns the -1 step it really
  // made, with Bof set.
  EXPECT_EQ(inventory.MoveBy(-5), -1);
  EXPECT_TRUE(inventory.Bof());
  EXPECT_EQ(inventory.FieldByName("ID").AsInteger(), 10);
}

TEST_F(TableDataSet, ValuesComeBackAsTheyWereGiven) {
  inventory.Open();
  inventory.Append();
  inventory.FieldByName("ID").SetAsInteger(1);
  // The single byte E9 is not valid UTF-8, so this shows that text is stored byte for byte and not
  // converted.
  inventory.FieldByName("Title").SetAsString("Caf\xE9 chair");
  inventory.FieldByName("Price").SetAsCurrency(12.345678);
  inventory.FieldByName("Count").SetAsString("42");
  inventory.FieldByName("Bought").SetAsString("2003-07-14 10:30:00");
  inventory.Post();
  inventory.Close();
  inventory.Open();
  EXPECT_EQ(inventory.FieldByName("Title").AsString(), "Caf\xE9 chair");
  // Currency keeps four decimals, rounded: 12.345678 is stored as 123457 ten-thousandths. The
  // field's 2 decimals do not shorten the value.
  EXPECT_DOUBLE_EQ(inventory.FieldByName("Price").AsCurrency(), 12.3457);
  EXPECT_EQ(inventory.FieldByName("Count").AsInteger(), 42);
  EXPECT_EQ(inventory.FieldByName("Bought").AsString(), "2003-07-14 10:30:00");
  EXPECT_TRUE(inventory.FindField("Nothing") == nullptr);
}

TEST_F(TableDataSet, AValueThatDoesNotFitIsRefusedWith10019) {
  inventory.Open();
  inventory.Append();
  // One character more than the 30 that Title holds is refused, not cut off.
  EXPECT_EQ(CodeOf([&] { inventory.FieldByName("Title").SetAsString(std::string(31, 'x')); }), res::kTranslateError);
  EXPECT_EQ(CodeOf([&] { inventory.FieldByName("Count").SetAsString("99999999999"); }), res::kTranslateError);
  EXPECT_EQ(ErrorOf([&] { inventory.FieldByName("Count").SetAsString("99999999999"); }),
            "Stowbase: Translate Error. Value out of bounds. Field 'Count', value '99999999999'. [$2723/10019]");
  // Text that is no number at all is a different error from a number out of range.
  EXPECT_THROW(inventory.FieldByName("Count").SetAsString("twelve"), EDatabaseError);
  inventory.Cancel();
}

TEST_F(TableDataSet, GotoKeyFindsARecordOrLeavesTheCurrentOne) {
  inventory.SetIndexName("ID");
  inventory.Open();
  for (int id : {1, 2, 3}) AddRecord(id, "x", 1);
  inventory.First();
  // After SetKey, assignments fill the search key and leave the record alone, until GotoKey runs
  // the search or Cancel gives it up.
  inventory.SetKey();
  inventory.FieldByName("ID").SetAsInteger(3);
  EXPECT_TRUE(inventory.GotoKey());
  EXPECT_EQ(inventory.FieldByName("ID").AsInteger(), 3);
  inventory.SetKey();
  inventory.FieldByName("ID").SetAsInteger(7);
  EXPECT_FALSE(inventory.GotoKey());
  // The failed search for 7 leaves the dataset on 3, with the record's own values showing again
  // instead of the key's.
  EXPECT_EQ(inventory.FieldByName("ID").AsInteger(), 3);
  inventory.SetKey();
  // Only fields of the current index can be part of the key, and Title is not in the ID index.
  EXPECT_EQ(CodeOf([&] { inventory.FieldByName("Title").SetAsString("a"); }), res::kDsFieldNotInIndex);
  inventory.Cancel();
}

TEST_F(TableDataSet, EditPostAndCancelReleaseTheRecordLock) {
  inventory.Open();
  AddRecord(1, "before", 1);
  inventory.Edit();
  inventory.FieldByName("Title").SetAsString("changed");
  inventory.Cancel();
  EXPECT_EQ(inventory.FieldByName("Title").AsString(), "before");
  // A second dataset can lock the record now.
  TffTable other;
  Prepare(other, "Inventory");
  other.Open();
  other.Edit();
  other.FieldByName("Title").SetAsString("after");
  other.Post();
  inventory.Edit();
  // Edit reads the record afresh as it locks it. Without that, this dataset would still show the
  // old title and could write it back over the other one's change.
  EXPECT_EQ(inventory.FieldByName("Title").AsString(), "after");
  inventory.Post();
}

TEST_F(TableDataSet, AnAppendCancelledShowsTheLastRecordAndOnePostedStandsOnItsRecord) {
  inventory.SetIndexName("ID");
  inventory.Open();
  inventory.Append();
  inventory.Cancel();
  EXPECT_TRUE(inventory.IsEmpty());
  EXPECT_TRUE(inventory.Eof());
  AddRecord(5, "five", 1);
  AddRecord(2, "two", 1);
  inventory.First();
  // The append starts from record 2, so ending on 5 after Cancel shows that the dataset goes to
  // the last record and does not return to where it was.
  inventory.Append();
  inventory.FieldByName("ID").SetAsInteger(9);
  inventory.Cancel();
  EXPECT_EQ(inventory.FieldByName("ID").AsInteger(), 5) << "the last record in index order";
  EXPECT_TRUE(inventory.Eof());
  inventory.Prior();
  EXPECT_EQ(inventory.FieldByName("ID").AsInteger(), 2);
  inventory.First();
  AddRecord(3, "three", 1);
  EXPECT_EQ(inventory.FieldByName("Title").AsString(), "three");
  inventory.Next();
  // Record 3 was posted between 2 and 5 in the index, so the following record is 5 even though 3
  // was added last.
  EXPECT_EQ(inventory.FieldByName("ID").AsInteger(), 5) << "the cursor stands on the posted record's key";
  EXPECT_EQ(IdsInOrder(), (std::vector<int>{2, 3, 5}));
}

TEST_F(TableDataSet, DeleteMovesToTheNextRecordAndIgnoresOneAlreadyGone) {
  inventory.SetIndexName("ID");
  inventory.Open();
  for (int id : {1, 2, 3}) AddRecord(id, "x", 1);
  inventory.First();
  inventory.Next();
  inventory.Delete();
  // With 2 gone the dataset moves forward to 3, not back to 1.
  EXPECT_EQ(inventory.FieldByName("ID").AsInteger(), 3);
  TffTable other;
  Prepare(other, "Inventory");
  other.SetIndexName("ID");
  other.Open();
  // The second dataset stands on 3 before the first one deletes it, so its own Delete meets a
  // record that no longer exists.
  other.Last();
  inventory.Delete();               // deletes 3
  EXPECT_NO_THROW(other.Delete());  // 3 is already gone
  EXPECT_EQ(IdsInOrder(), (std::vector<int>{1}));
}

TEST_F(TableDataSet, PriorFromTheLastRecordWalksBackOverRecordsDeletedMeanwhile) {
  inventory.SetIndexName("ID");
  inventory.Open();
  for (int id = 1; id <= 6; ++id) AddRecord(id, "x", 1);
  inventory.Last();
  ASSERT_EQ(inventory.FieldByName("ID").AsInteger(), 6);
  // Another cursor deletes the record this one stands on and one it will pass.
  TffTable other;
  Prepare(other, "Inventory");
  other.SetIndexName("ID");
  other.Open();
  for (int id : {6, 4}) {
    ASSERT_TRUE(other.Locate("ID", {std::to_string(id)}));
    other.Delete();
  }
  std::vector<int> walked;
  for (inventory.Prior(); !inventory.Bof(); inventory.Prior())
    walked.push_back(inventory.FieldByName("ID").AsInteger());
  // Prior has to work from the position of a deleted record: with 6 gone it finds 5, and then
  // steps over the missing 4 to 3.
  EXPECT_EQ(walked, (std::vector<int>{5, 3, 2, 1}));
  inventory.Last();
  EXPECT_EQ(inventory.FieldByName("ID").AsInteger(), 5);
  // Deleted records do not count as steps, so two back from 5 is 2, by way of 3.
  EXPECT_EQ(inventory.MoveBy(-2), -2);
  EXPECT_EQ(inventory.FieldByName("ID").AsInteger(), 2);
  EXPECT_FALSE(inventory.Eof());
}

TEST_F(TableDataSet, SwitchingIndexStaysOnTheRecordOrGoesToTheStart) {
  inventory.Open();
  for (int id : {3, 1, 2}) AddRecord(id, "x", 1);
  inventory.First();
  inventory.Next();  // on 1
  inventory.SetIndexName("ID");
  // Changing the index keeps the current record, so the dataset is still on ID 1.
  EXPECT_EQ(inventory.FieldByName("ID").AsInteger(), 1);
  inventory.Next();
  EXPECT_EQ(inventory.FieldByName("ID").AsInteger(), 2);
  inventory.SetIndexName("");
  inventory.EmptyTable();
  EXPECT_TRUE(inventory.IsEmpty());
  inventory.SetIndexName("ID");
  // With no record left to stay on, the switch succeeds and leaves the dataset at the end.
  EXPECT_TRUE(inventory.Eof());
  EXPECT_EQ(CodeOf([&] { inventory.SetIndexName("Missing"); }), res::kIndexDoesNotExist);
}

// ID has an index but Title has none, so the Title searches must read through the records. The
// comparison is exact unless loCaseInsensitive is given, and a search that finds nothing leaves
// the dataset on the record it had, here 5.
TEST_F(TableDataSet, LocateUsesAnIndexOrScans) {
  inventory.Open();
  for (int id : {5, 6, 7}) AddRecord(id, "Item " + std::to_string(id), id);
  EXPECT_TRUE(inventory.Locate("ID", {"6"}));
  EXPECT_EQ(inventory.FieldByName("Title").AsString(), "Item 6");
  EXPECT_TRUE(inventory.Locate("Title", {"item 7"}, loCaseInsensitive));
  EXPECT_EQ(inventory.FieldByName("ID").AsInteger(), 7);
  EXPECT_TRUE(inventory.Locate("Title", {"Item 5"}));
  EXPECT_FALSE(inventory.Locate("Title", {"Item 9"}));
  EXPECT_EQ(inventory.FieldByName("ID").AsInteger(), 5);
}

TEST_F(TableDataSet, AKeyMoveFromTheEndStandsOnARecord) {
  inventory.SetIndexName("ID");
  inventory.Open();
  for (int id : {5, 6, 7}) AddRecord(id, "Item " + std::to_string(id), id);
  // Three ways to reach a record by key. GotoNearest has no result that is used here, so its entry
  // returns true to fit the common signature.
  const std::function<bool()> moves[] = {
      [&] { return inventory.Locate("ID", {"6"}); },
      [&] {
        inventory.SetKey();
        inventory.FieldByName("ID").SetAsInteger(6);
        return inventory.GotoKey();
      },
      [&] {
        inventory.SetKey();
        inventory.FieldByName("ID").SetAsInteger(7);
        inventory.GotoNearest();
        return true;
      },
  };
  for (const auto& move : moves) {
    // Last followed by Next puts the dataset past the end, so each move starts with Eof set and
    // has to clear it.
    inventory.Last();
    inventory.Next();
    ASSERT_TRUE(inventory.Eof());
    ASSERT_TRUE(move());
    // This holds for ID 7 too: reaching the last record by key does not set Eof, whereas Last
    // does.
    EXPECT_FALSE(inventory.Eof());
    EXPECT_FALSE(inventory.Bof());
  }
}

TEST_F(TableDataSet, TheDefinitionReadsBackInTabOrder) {
  definition.SetIndexName("TabOrder");
  definition.Open();
  struct Row {
    int type;
    const char* name;
    int tabOrder;
  } rows[] = {{2, "Title", 2}, {12, "Title:", 2}, {9, "Save", 0}, {3, "Price", 3}, {9, "Cancel", 1}};
  for (const Row& row : rows) {
    definition.Append();
    definition.FieldByName("Type").SetAsInteger(row.type);
    definition.FieldByName("Name").SetAsString(row.name);
    // These fields are required, so leaving them unset would make Post fail; zero is enough.
    for (const char* f : {"Length", "XLoc", "YLoc", "Width", "Height"}) definition.FieldByName(f).SetAsInteger(0);
    definition.FieldByName("TabOrder").SetAsInteger(row.tabOrder);
    definition.Post();
  }
  std::vector<std::string> names;
  for (definition.First(); !definition.Eof(); definition.Next())
    names.push_back(definition.FieldByName("Name").AsString());
  EXPECT_EQ(names, (std::vector<std::string>{"Save", "Cancel", "Title", "Title:", "Price"}));
}

TEST_F(TableDataSet, RequiredFieldsMustBeFilled) {
  definition.Open();
  definition.Append();
  definition.FieldByName("Type").SetAsInteger(2);
  // Assigning a required field is not enforced until Post, which refuses the record because Name
  // and the others are still unset. The dataset stays in the append, so Cancel ends it.
  EXPECT_EQ(CodeOf([&] { definition.Post(); }), res::kFieldValueRequired);
  definition.Cancel();
}

TEST_F(TableDataSet, OpeningNeedsATableName) {
  TffTable unnamed;
  unnamed.SetDatabaseName("dbData");
  unnamed.SetSessionName("sData");
  EXPECT_EQ(CodeOf([&] { unnamed.Open(); }), res::kDsNoTableName);
  // The failed open leaves the dataset closed, so the name can be set and a second open can reach
  // the next check.
  unnamed.SetTableName("Nowhere");
  EXPECT_EQ(CodeOf([&] { unnamed.Open(); }), res::kTableDoesNotExist);
}

TEST_F(TableDataSet, CreateTableFromDefinitionsMapsTypes) {
  TffTable words;
  Prepare(words, "Words");
  words.FieldDefs() = {
      {"Word", ftString, 20, true, 0}, {"Bytes", ftVarBytes, 200, false, 0}, {"Blob", ftBlob, 0, false, 0}};
  words.IndexDefs() = {{"rbWord", "Word", ixUnique}};
  words.CreateTable();
  words.Open();
  EXPECT_EQ(words.Dictionary()->GetFieldType(0), fftNullString);
  EXPECT_EQ(words.Dictionary()->GetFieldType(1), fftShortString);
  // The first index defined gets number 1, not 0, so code that uses index numbers must not count
  // from the definitions list.
  EXPECT_EQ(words.Dictionary()->GetIndexFromName("rbWord"), 1);
  words.Close();
  words.FieldDefs() = {{"X", ftLargeint, 0, false, 0}};
  try {
    words.CreateTable();
    FAIL();
  } catch (const EffDatabaseError& e) {
    EXPECT_EQ(e.ErrorCode(), res::kDsFieldTypeUnsupported);
    // The message names both the type and the field, so the faulty definition can be found in a
    // long list.
    EXPECT_NE(std::string(e.what()).find("Field type 'Largeint' specified for field 'X' is not supported"),
              std::string::npos);
  }
}

}  // namespace
}  // namespace ff

namespace ff {
namespace {

TEST_F(TableDataSet, AnIndexAddedLaterHoldsEveryRecordAndTheDatasetStaysPut) {
  inventory.Open();
  // Titles run against the IDs: 3 gets title 1, 2 gets title 2 and 1 gets title 3. A walk by title
  // therefore cannot be mistaken for one by ID.
  for (int id : {3, 1, 2}) AddRecord(id, "title " + std::to_string(4 - id), id);
  inventory.First();
  inventory.Next();  // on ID 1
  inventory.AddIndex("ByTitle", "Title", ixCaseInsensitive);
  EXPECT_TRUE(inventory.Active());
  // Adding the index does not close the dataset or move it off its record.
  EXPECT_EQ(inventory.FieldByName("ID").AsInteger(), 1);
  inventory.SetIndexName("ByTitle");
  std::vector<std::string> titles;
  for (inventory.First(); !inventory.Eof(); inventory.Next())
    titles.push_back(inventory.FieldByName("Title").AsString());
  EXPECT_EQ(titles, (std::vector<std::string>{"title 1", "title 2", "title 3"}));
  // The index is in the file: a fresh open finds it.
  inventory.Close();
  inventory.Open();
  EXPECT_GT(inventory.Dictionary()->GetIndexFromName("ByTitle"), 0);
}

TEST_F(TableDataSet, AUniqueIndexOverDuplicatesIsRefusedAndTheTableUnchanged) {
  inventory.Open();
  AddRecord(1, "same", 1);
  AddRecord(2, "same", 2);
  // Both records have the same title, so building the index must fail with the code for a key
  // violation.
  EXPECT_EQ(CodeOf([&] { inventory.AddIndex("ByTitle", "Title", ixUnique); }), res::kKeyViolation);
  inventory.Close();
  inventory.Open();
  // An index name that is not found gives a negative number. The table is reopened first, so this
  // reads what is in the file.
  EXPECT_LT(inventory.Dictionary()->GetIndexFromName("ByTitle"), 0);
  EXPECT_EQ(inventory.RecordCount(), 2);
}

}  // namespace
}  // namespace ff

namespace ff {
namespace {

TEST_F(TableDataSet, CreatingATableOnAReadOnlyDatabaseIsRefused) {
  // Closed first because an open database refuses SetReadOnly.
  database.Close();
  database.SetReadOnly(true);
  // CreateTable returns its code instead of raising it, which is why the other tests wrap it in
  // Check. The refusal covers both a new name and one that exists, with either value of the flag.
  EXPECT_EQ(database.CreateTable(true, "Other", InventoryDictionary()), res::kDatabaseReadOnly);
  EXPECT_EQ(database.CreateTable(false, "Inventory", InventoryDictionary()), res::kDatabaseReadOnly);
}

TEST_F(TableDataSet, EmptyingAnOpenTableKeepsItOpenAndRestartsItsCounter) {
  TffDataDictionary dict(8192);
  dict.AddField("Seq", "", fftAutoInc, 0, 0, false);
  dict.AddField("Note", "", fftNullAnsiStr, 10, 0, false);
  Ffdbbase::Check(database.CreateTable(true, "Notes", dict));
  TffTable notes;
  Prepare(notes, "Notes");
  notes.Open();
  for (int i = 0; i < 3; ++i) {
    notes.Append();
    notes.FieldByName("Note").SetAsString("n");
    notes.Post();
  }
  // Seq is never assigned by the test; the counter fills it, and the third record shows 3 straight
  // after Post.
  EXPECT_EQ(notes.FieldByName("Seq").AsInteger(), 3);
  notes.EmptyTable();
  EXPECT_TRUE(notes.Active());
  EXPECT_TRUE(notes.IsEmpty());
  notes.Append();
  notes.FieldByName("Note").SetAsString("again");
  notes.Post();
  // The counter starts over with the emptied table, so the next record gets 1 and not 4.
  EXPECT_EQ(notes.FieldByName("Seq").AsInteger(), 1);
}

}  // namespace
}  // namespace ff
