/*
 * Checks that blob fields written through a table come back unchanged, whether read from the
 * table, after reopening it, or through a query. The fixture creates Items in a temporary database
 * and opens it, then a test adds records with Add and reads them back as strings. A second
 * dataset, named for the same table but left closed, is there for the read-only case.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/client/TffClient.h"
#include "engine/client/TffDatabase.h"
#include "engine/client/TffQuery.h"
#include "engine/client/TffSession.h"
#include "engine/client/TffTable.h"
#include "engine/common/Exceptions.h"
#include "engine/server/TffServerEngine.h"
#include "tests/support/LocalDatabase.h"

namespace ff {
namespace {

// Only an EffDatabaseError becomes a code; another exception type passes through and fails the
// test. A call that raises nothing gives kOk, so an expected error that never comes shows up as a
// mismatch.
TffResult CodeOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const EffDatabaseError& e) {
    return e.ErrorCode();
  }
  return res::kOk;
}

// Since % is applied before the addition, the bytes repeat every 241 positions: byte 19 is seed +
// 247 % 241, or seed + 6. The long patterns also contain zero bytes, so a value cut at a
// terminator would be noticed.
std::string Pattern(size_t size, char seed) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = char(seed + i * 13 % 241);
  return bytes;
}

class BlobStreams : public ::testing::Test, protected testsupport::LocalDatabase {
 protected:
  BlobStreams() : LocalDatabase("Blob") {
    TffDataDictionary dict(8192);
    dict.AddField("ID", "", fftInt32, 0, 0, true);
    dict.AddField("Notes", "", fftBLOBMemo, 0, 0, false);
    dict.AddField("Thumb", "", fftBLOBGraphic, 0, 0, false);
    dict.AddIndex("ID", "", 0, 1, {0}, {}, false, true, false);
    Ffdbbase::Check(database.CreateTable(true, "Items", dict));
    for (TffTable* t : {&items, &other}) {
      t->SetDatabaseName("dbBlob");
      t->SetSessionName("sBlob");
      t->SetTableName("Items");
    }
    items.SetIndexName("ID");
    items.Open();
  }

  // An empty argument leaves its field unset, so the record is stored with a null there rather
  // than with an empty blob.
  void Add(int id, const std::string& notes, const std::string& thumb = {}) {
    items.Append();
    items.FieldByName("ID").SetAsInteger(id);
    if (!notes.empty()) items.FieldByName("Notes").SetAsString(notes);
    if (!thumb.empty()) items.FieldByName("Thumb").SetAsString(thumb);
    items.Post();
  }
  uintmax_t FileSize() { return std::filesystem::file_size(folder / "Items.FF2"); }

  TffTable items;
  TffTable other;
};

TEST_F(BlobStreams, MemoAndLargeThumbnailSurviveReopening) {
  std::string thumb = Pattern(150000, 't');  // several engine pieces
  Add(1, "first memo", thumb);
  Add(2, "");
  items.Close();
  items.Open();
  items.First();
  EXPECT_EQ(items.FieldByName("Notes").AsString(), "first memo");
  EXPECT_EQ(items.FieldByName("Thumb").AsString(), thumb);
  items.Next();
  EXPECT_TRUE(items.FieldByName("Notes").IsNull());
  EXPECT_EQ(items.FieldByName("Notes").AsString(), "");
}

TEST_F(BlobStreams, WritingNeedsEditStateAndAWritableDataset) {
  Add(1, "memo");
  items.First();
  EXPECT_EQ(CodeOf([&] { items.FieldByName("Notes").SetAsString("x"); }), res::kDsBlobNotEditing);
  other.SetReadOnly(true);
  other.Open();
  other.First();
  // Edit is accepted on the read-only dataset; the refusal comes when a write stream is asked for,
  // and reading still works afterwards.
  other.Edit();
  EXPECT_EQ(CodeOf([&] { other.CreateBlobStream(other.FieldByName("Notes"), TBlobStreamMode::bmWrite); }),
            res::kDsBlobFieldReadOnly);
  EXPECT_EQ(other.FieldByName("Notes").AsString(), "memo");
}

TEST_F(BlobStreams, ReplacingAMemoReusesTheSegmentsItFreed) {
  Add(1, Pattern(20000, 'a'));
  uintmax_t size = FileSize();
  // 19000 bytes fit in the space of the first 20000, so the file may not grow even once over three
  // replacements.
  for (char seed : {'b', 'c', 'd'}) {
    items.Edit();
    items.FieldByName("Notes").SetAsString(Pattern(19000, seed));
    items.Post();
  }
  EXPECT_EQ(FileSize(), size);
  EXPECT_EQ(items.FieldByName("Notes").AsString(), Pattern(19000, 'd'));
}

TEST_F(BlobStreams, EmptyingAMemoMakesTheFieldNull) {
  Add(1, "something");
  items.Edit();
  items.FieldByName("Notes").SetAsString("");
  // The field is null before Post already, and the same must hold once the record is read back
  // from the file.
  EXPECT_TRUE(items.FieldByName("Notes").IsNull());
  items.Post();
  items.Close();
  items.Open();
  items.First();
  EXPECT_TRUE(items.FieldByName("Notes").IsNull());
}

TEST_F(BlobStreams, AQueryResultReadsTheBaseTablesBlobs) {
  Add(1, "one");
  Add(2, Pattern(9000, 'q'));
  TffQuery query;
  query.SetDatabaseName("dbBlob");
  query.SetSessionName("sBlob");
  query.SetSQLText("SELECT * FROM Items where Items.ID = 2");
  query.Open();
  query.First();
  EXPECT_EQ(query.FieldByName("Notes").AsString(), Pattern(9000, 'q'));
  EXPECT_TRUE(query.FieldByName("Thumb").IsNull());
}

}  // namespace
}  // namespace ff
