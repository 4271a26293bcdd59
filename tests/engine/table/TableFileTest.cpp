/*
 * Drives one table file through creation, adding, editing, deleting, index walks, reopening and
 * failed commits, and checks both the answers and the stored bytes. Most tests run on TestTable's
 * in-memory file system, where writes can be made to fail and file sizes capped; the two that need
 * a real path work in a temporary folder. Changes go through a transaction and reach the file when
 * the buffer manager commits it, so a null transaction reads the committed state while passing the
 * open one shows its pending changes. Many tests end with the verifier, which catches structural
 * damage that the direct checks would miss.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <functional>
#include <string>
#include <utility>

#include "engine/common/Exceptions.h"
#include "engine/common/FileLockWait.h"
#include "engine/table/BlockFormat.h"
#include "engine/table/TableVerifier.h"
#include "tests/engine/table/TableTestSupport.h"
#include "tests/support/EngineErrors.h"
#include "tests/support/TempFolder.h"

namespace ff {
namespace {

using testing::GetInt32;
using testing::GetString;
using testing::SetInt32;
using testing::SetString;
using testing::TestTable;

using testsupport::ErrorOf;

// Copies four bytes in the machine's own byte order; memcpy allows any offset, aligned or not.
// Nothing checks the bounds, so at + 4 must not exceed the size of bytes.
uint32_t Get32At(const std::string& bytes, size_t at) {
  uint32_t v;
  std::memcpy(&v, bytes.data() + at, 4);
  return v;
}

// Overwrites four bytes in place and never grows the string, so the same bound applies as for
// Get32At.
void Put32At(std::string& bytes, size_t at, uint32_t v) { std::memcpy(bytes.data() + at, &v, 4); }

// Has no index of its own, which keeps the file layout predictable: units of 38 give a 40-byte
// record, the size the slot arithmetic below relies on.
TffDataDictionary OneStringField(int32_t units) {
  TffDataDictionary d(8192);
  d.AddField("Name", "", fftNullAnsiStr, units, 0, false);
  return d;
}

// Index numbers in the tests follow from this order: 0 walks the records by reference, 1 is ByID
// and 2 is ByName. ByID refuses a second record with the same ID, while ByName accepts equal names
// and ignores letter case.
TffDataDictionary Items() {
  TffDataDictionary d(8192);
  d.AddField("ID", "", fftInt32, 0, 0, true);
  d.AddField("Name", "", fftNullAnsiStr, 30, 0, false);
  d.AddIndex("ByID", "", 0, 1, {0}, {}, false, true, false);
  d.AddIndex("ByName", "", 0, 1, {1}, {}, true, true, true);
  return d;
}

// Needs an open table, because the record's layout comes from its dictionary. An empty name leaves
// the field as InitRecord set it instead of storing an empty string.
std::vector<uint8_t> Item(TestTable& t, int32_t id, const std::string& name) {
  auto record = t.NewRecord();
  SetInt32(t.table->Dictionary(), 0, record.data(), id);
  if (!name.empty()) SetString(t.table->Dictionary(), 1, record.data(), name);
  return record;
}

// Verify reports damage by throwing. The expectation is not fatal, so a failure here still lets
// the rest of the test run.
void ExpectVerified(TableFile& table) {
  TableVerifier verifier(table);
  EXPECT_NO_THROW(verifier.Verify());
}

// Pins the layout on disk: block 0 is the file header, block 1 the index header and block 2 the
// dictionary, so offsets into the later blocks start at 8192 and 16384. No data block exists until
// a record is added.
TEST(TableFile, NewTableIsHeaderIndexHeaderAndDictionary) {
  TestTable t;
  t.Create(OneStringField(30));
  std::string bytes = t.files.Contents(t.path);
  ASSERT_EQ(bytes.size(), 3u * 8192);
  EXPECT_EQ(bytes.substr(0, 4), std::string("FF\x02H", 4));
  EXPECT_EQ(Get32At(bytes, blk::hdr::kUsedBlocks), 3u);
  EXPECT_EQ(Get32At(bytes, blk::hdr::kIndexHeaderBlock), 1u);
  EXPECT_EQ(Get32At(bytes, blk::hdr::kDictionaryBlock), 2u);
  EXPECT_EQ(Get32At(bytes, blk::hdr::kVersion), 21100u);
  // The reference is eight bytes wide, so it is checked in two halves: 0xFFFFFFFF in the low one
  // and 0 in the high one mark an empty chain of deleted records.
  EXPECT_EQ(Get32At(bytes, blk::hdr::kFirstDeletedRecord), 0xFFFFFFFFu);
  EXPECT_EQ(Get32At(bytes, blk::hdr::kFirstDeletedRecord + 4), 0u);
  EXPECT_EQ(bytes[200], 'F');  // filler after the header fields
  EXPECT_EQ(bytes.substr(8192, 4), "FFIH");
  EXPECT_EQ(bytes.substr(2 * 8192, 4), "FFSH");
  // An index without entries has no root block, which is stored as 0xFFFFFFFF because 0 would be a
  // real block number.
  EXPECT_EQ(Get32At(bytes, 8192 + blk::ixhdr::kRoots), 0xFFFFFFFFu);
  EXPECT_EQ(uint8_t(bytes[8192 + blk::ixhdr::kFlags]), 2);
  ExpectVerified(*t.table);
}

// Create must tell a file it made from one it found: cleaning up after a failure may delete the
// first kind but not the second.
TEST(TableFile, AFailedCreateRemovesOnlyAFileItMade) {
  // The name is taken: the file there is left as it was.
  TestTable taken;
  taken.files.SetContents(taken.path, "someone's notes");
  auto tx = taken.buffers.StartTransaction(1);
  EXPECT_THROW(TableFile::Create(taken.files, taken.buffers, taken.path, Items(), *tx), EffException);
  EXPECT_EQ(taken.files.Contents(taken.path), "someone's notes");
  // The new file cannot be formatted: it goes.
  TestTable tooSmall;
  tooSmall.files.MakeFolder("/db");
  // Room for one block, while a new table needs three, so the failure comes after the file has
  // been made.
  tooSmall.files.SetMaxFileSize(8192);
  auto tx2 = tooSmall.buffers.StartTransaction(1);
  EXPECT_EQ(ErrorOf([&] { TableFile::Create(tooSmall.files, tooSmall.buffers, tooSmall.path, Items(), *tx2); }),
            "This table has grown to its maximum size: pack the table or remove unneeded data");
  EXPECT_FALSE(tooSmall.files.Exists(tooSmall.path));
  // The transaction must not keep blocks of the removed file, or a later commit would try to write
  // them.
  EXPECT_EQ(tx2->ChangedBlockCount(), 0u);
}

// Covers the ways a number can get into the field: taken from the counter, given by the caller, or
// changed by an edit. The counter has to follow the last two as well, or a later record would be
// handed a number already in use and break the unique index.
TEST(TableFile, TheAutoIncrementValueStaysAboveEveryStoredValue) {
  TffDataDictionary d(8192);
  d.AddField("Seq", "", fftAutoInc, 0, 0, false);
  d.AddIndex("BySeq", "", 0, 1, {0}, {}, false, true, false);
  TestTable t;
  t.Create(d);
  auto withSeq = [&](uint32_t seq) {
    auto record = t.NewRecord();
    t.table->Dictionary().SetRecordField(0, record.data(), reinterpret_cast<const uint8_t*>(&seq));
    return record;
  };
  // Takes the number and stores it in the same transaction. When TakeAutoInc throws, neither the
  // add nor the commit is reached.
  auto next = [&] {
    auto tx = t.table->StartTransaction();
    uint32_t seq = t.table->TakeAutoInc(*tx);
    t.table->AddRecord(*tx, withSeq(seq).data());
    t.buffers.Commit(*tx);
    return seq;
  };
  EXPECT_EQ(next(), 1u);
  uint64_t given = t.Add(withSeq(10));
  EXPECT_EQ(next(), 11u) << "a given number moves the counter past it";
  auto tx = t.table->StartTransaction();
  t.table->ModifyRecord(*tx, given, withSeq(50).data());
  t.buffers.Commit(*tx);
  EXPECT_EQ(next(), 51u) << "so does an edit";
  // The largest 32-bit value leaves no number above it, so the next request must fail instead of
  // wrapping round to 0.
  t.Add(withSeq(UINT32_MAX));
  EXPECT_EQ(
      ErrorOf([&] { next(); }),
      "The auto-increment value of table T has reached its highest value (4294967295): no more records can be added");
  ExpectVerified(*t.table);
  // A counter below a stored value is named by the verifier.
  auto lower = t.table->StartTransaction();
  // Setting the counter directly can move it below stored values, which gives the verifier
  // something to find. The records hold 1, 50, 11, 51 and 4294967295 in the order they were added;
  // 50 is the first above 20, and that is the one reported.
  t.table->SetAutoInc(*lower, 20);
  t.buffers.Commit(*lower);
  EXPECT_EQ(ErrorOf([&] { TableVerifier(*t.table).Verify(); }),
            "T: field Seq holds 50, above the auto-increment value 20");
}

// A slot is the 40-byte record and one more byte, 41 in all. After the 32-byte block header, 8160
// bytes remain, and 8160 / 41 gives 199 whole slots. The first data block is block 3, so its first
// record has the reference 3 * 8192 + 32 = 24608.
TEST(TableFile, FortyByteRecordsFill199SlotsAndStartAt24608) {
  TestTable t;
  t.Create(OneStringField(38));
  ASSERT_EQ(t.table->Dictionary().GetRecordLength(), 40);
  EXPECT_EQ(t.table->RecordsPerBlock(), 199u);
  auto record = t.NewRecord();
  EXPECT_EQ(t.Add(record), 24608u);
  EXPECT_EQ(t.Add(record), 24608u + 41);
  for (int i = 2; i < 199; ++i) t.Add(record);
  // The 200th record needs a second data block.
  uint64_t ref = t.Add(record);
  // A reference is a byte position in the file: shifting by 13 divides by the block size of 8192
  // and gives the block, and the low 13 bits give the offset in it. The new block need not be
  // block 4, only a different one, with its record in the first slot.
  EXPECT_NE(ref >> 13, 3u);
  EXPECT_EQ(ref & 8191, 32u);
  ExpectVerified(*t.table);
}

// The third record takes over the reference of the first, so a reference kept after a delete can
// later name another record. The walk by reference therefore puts the newest record first.
TEST(TableFile, DeletedSlotIsReusedWithTheSameReference) {
  TestTable t;
  t.Create(Items());
  uint64_t a = t.Add(Item(t, 1, "a"));
  uint64_t b = t.Add(Item(t, 2, "b"));
  t.Delete(a);
  EXPECT_EQ(t.Add(Item(t, 3, "c")), a);
  EXPECT_EQ(t.Walk(0), (std::vector<uint64_t>{a, b}));
  ExpectVerified(*t.table);
}

// Emptied blocks stay in the file for reuse. The verifier runs before and after reopening, so both
// the state in use and the one read back from the file are checked.
TEST(TableFile, DeletingEverythingDoesNotShrinkTheFile) {
  TestTable t;
  t.Create(Items());
  std::vector<uint64_t> refs;
  for (int i = 0; i < 500; ++i) refs.push_back(t.Add(Item(t, i, "n" + std::to_string(i))));
  size_t size = t.files.Contents(t.path).size();
  auto tx = t.table->StartTransaction();
  for (uint64_t ref : refs) t.table->DeleteRecord(*tx, ref);
  t.buffers.Commit(*tx);
  EXPECT_EQ(t.table->RecordCount(nullptr), 0u);
  EXPECT_EQ(t.files.Contents(t.path).size(), size);
  EXPECT_TRUE(t.Walk(1).empty());
  ExpectVerified(*t.table);
  t.Reopen();
  ExpectVerified(*t.table);
}

TEST(TableFile, DeletedAndInvalidReferencesAreRefused) {
  TestTable t;
  t.Create(Items());
  uint64_t a = t.Add(Item(t, 1, "a"));
  t.Delete(a);
  auto record = t.NewRecord();
  EXPECT_EQ(ErrorOf([&] { t.table->ReadRecord(nullptr, a, record.data()); }),
            "Record has been deleted, cannot read/delete/update it [T, ref " + std::to_string(a) + "]");
  // Offset 32 in block 1 is where a first slot would be, so the number itself passes; the refusal
  // comes once the block is read and turns out to be the index header.
  EXPECT_EQ(ErrorOf([&] { t.table->ReadRecord(nullptr, 8192 + 32, record.data()); }),
            "Block just read from file is not a valid data block [T, block 1]");
  // These are refused as numbers: 0 and 32 lie in the file header block, a + 1 falls inside a slot
  // instead of at its start, and adding 2^40 points far past the end of the file.
  for (uint64_t bad : {uint64_t(0), uint64_t(32), a + 1, a + (uint64_t(1) << 40)})
    EXPECT_EQ(ErrorOf([&] { t.table->ReadRecord(nullptr, bad, record.data()); }),
              "Number is not a valid Stowbase record reference number [T, ref " + std::to_string(bad) + "]");
  auto tx2 = t.table->StartTransaction();
  EXPECT_THROW(t.table->DeleteRecord(*tx2, a), EffException);
  t.buffers.Rollback(*tx2);
}

// A refused add must undo its own work and leave the transaction usable, since the commit
// afterwards goes ahead with no record or index entry added.
TEST(TableFile, KeyViolationChangesNothing) {
  TestTable t;
  t.Create(Items());
  t.Add(Item(t, 1, "a"));
  std::string before = t.files.Contents(t.path);
  auto tx = t.table->StartTransaction();
  try {
    t.table->AddRecord(*tx, Item(t, 1, "other").data());
    FAIL() << "duplicate accepted";
  } catch (const EffDatabaseError& e) {
    EXPECT_EQ(e.ErrorCode(), res::kKeyViolation);
  }
  EXPECT_EQ(t.table->RecordCount(tx.get()), 1u);
  t.buffers.Commit(*tx);
  // The comparison starts at byte 16, so the commit may still change the first bytes of the file
  // header.
  EXPECT_EQ(t.files.Contents(t.path).substr(16), before.substr(16));
  ExpectVerified(*t.table);
}

// The refused edit to ID 2 must leave the record and its index entries as they were, because the
// second edit in the same transaction builds on them. That one moves the record from behind
// "apple" to before it in ByName.
TEST(TableFile, ModifyMovesKeysAndChecksUniqueness) {
  TestTable t;
  t.Create(Items());
  uint64_t a = t.Add(Item(t, 1, "zebra"));
  uint64_t b = t.Add(Item(t, 2, "apple"));
  auto tx = t.table->StartTransaction();
  EXPECT_THROW(t.table->ModifyRecord(*tx, a, Item(t, 2, "zebra").data()), EffDatabaseError);
  t.table->ModifyRecord(*tx, a, Item(t, 1, "Aardvark").data());
  t.buffers.Commit(*tx);
  EXPECT_EQ(t.Walk(2), (std::vector<uint64_t>{a, b}));
  auto record = t.NewRecord();
  t.table->ReadRecord(nullptr, a, record.data());
  EXPECT_EQ(GetString(t.table->Dictionary(), 1, record.data()), "Aardvark");
  ExpectVerified(*t.table);
}

// Creates and fills the table in a single transaction, then reads it through a second buffer
// manager, so the rows can come only from the file.
TEST(TableFile, ReopenedFileReadsBackIdentically) {
  testsupport::TempFolder folder;
  std::vector<std::pair<int32_t, std::string>> rows;
  {
    BufferManager buffers;
    auto tx = buffers.StartTransaction(1);
    auto table = TableFile::Create(PosixFiles(), buffers, folder / "Items.FF2", Items(), *tx);
    std::vector<uint8_t> record(size_t(table->Dictionary().GetRecordLength()));
    for (int i = 0; i < 2000; ++i) {
      table->Dictionary().InitRecord(record.data());
      // 7 and 2000 share no factor, so each ID from 0 to 1999 occurs once but out of order: 0, 7,
      // 14 and so on to 1995, then 2. ByID thus gets inserts in its middle, not just at its end.
      SetInt32(table->Dictionary(), 0, record.data(), i * 7 % 2000);
      std::string name = "name " + std::to_string(i % 97);
      SetString(table->Dictionary(), 1, record.data(), name);
      table->AddRecord(*tx, record.data());
      rows.emplace_back(i * 7 % 2000, name);
    }
    table->SetAutoInc(*tx, 1234);
    buffers.Commit(*tx);
  }
  BufferManager buffers;
  auto table = TableFile::Open(PosixFiles(), buffers, folder / "Items.FF2");
  EXPECT_EQ(table->RecordCount(nullptr), 2000u);
  EXPECT_EQ(table->GetAutoInc(nullptr), 1234u);
  std::vector<uint8_t> record(size_t(table->Dictionary().GetRecordLength()));
  IndexPosition position;
  size_t i = 0;
  // Index 0 follows the references, which here is the order of adding, so the position in the walk
  // matches the position in rows.
  for (bool more = table->First(nullptr, 0, position); more; more = table->Next(nullptr, 0, position), ++i) {
    table->ReadRecord(nullptr, position.ref, record.data());
    ASSERT_LT(i, rows.size());
    EXPECT_EQ(GetInt32(table->Dictionary(), 0, record.data()), rows[i].first);
    EXPECT_EQ(GetString(table->Dictionary(), 1, record.data()), rows[i].second);
  }
  EXPECT_EQ(i, rows.size());
  TableVerifier verifier(*table);
  EXPECT_NO_THROW(verifier.Verify());
}

// The open transaction counts its three records on top of the committed one; after the rollback
// the file and the counts are back at the earlier state.
TEST(TableFile, RollbackLeavesTheFileByteForByte) {
  TestTable t;
  t.Create(Items());
  t.Add(Item(t, 1, "a"));
  std::string before = t.files.Contents(t.path);
  auto tx = t.table->StartTransaction();
  for (int i = 10; i < 13; ++i) t.table->AddRecord(*tx, Item(t, i, "x").data());
  EXPECT_EQ(t.table->RecordCount(tx.get()), 4u);
  t.buffers.Rollback(*tx);
  EXPECT_EQ(t.files.Contents(t.path), before);
  EXPECT_EQ(t.table->RecordCount(nullptr), 1u);
  EXPECT_EQ(t.Walk(1).size(), 1u);
}

TEST(TableFile, CrashDuringCommitLeavesTheLastCommittedTable) {
  TestTable t;
  t.Create(Items());
  for (int i = 0; i < 50; ++i) t.Add(Item(t, i, "before"));
  std::string committed = t.files.Contents(t.path);
  auto tx = t.table->StartTransaction();
  for (int i = 50; i < 400; ++i) t.table->AddRecord(*tx, Item(t, i, "lost").data());
  // The first write of the commit goes to its journal: failing it leaves nothing of the
  // transaction. (A failure after the journal is complete is replayed instead; the commit tests
  // of the journal cover that side.)
  t.files.FailWriteNumber(1);
  EXPECT_THROW(t.buffers.Commit(*tx), EffException);
  // The table is closed before the simulated crash, so that reopening starts from what the file
  // system kept.
  t.table.reset();
  t.files.Crash();
  EXPECT_EQ(t.files.Contents(t.path), committed);
  t.Reopen();
  EXPECT_EQ(t.table->RecordCount(nullptr), 50u);
  ExpectVerified(*t.table);
}

// A commit stamps the file header with the number NextLsn announced, and the following one is one
// higher.
TEST(TableFile, HeaderCarriesTheHighestLsn) {
  TestTable t;
  t.Create(Items());
  uint32_t first = t.table->NextLsn();
  t.Add(Item(t, 1, "a"));
  EXPECT_EQ(Get32At(t.files.Contents(t.path), blk::kLsn), first);
  EXPECT_EQ(t.table->NextLsn(), first + 1);
}

// The names sort as ab, ABCa, abcz, abd, bravo. Seeking with one key field and 3 characters of it
// must stop at ABCa, the first that begins with "abc", although abcz was added earlier.
TEST(TableFile, SeekFindsTheFirstEntryOfAPartialKey) {
  TestTable t;
  t.Create(Items());
  int32_t id = 0;
  for (const char* name : {"bravo", "abcz", "ABCa", "abd", "ab"}) t.Add(Item(t, ++id, name));
  auto key = std::vector<uint8_t>(size_t(t.table->Dictionary().GetIndexKeyLength(2)), 0);
  std::memcpy(key.data(), "abc", 3);
  IndexPosition position;
  ASSERT_TRUE(t.table->Seek(nullptr, 2, key.data(), 1, 3, position));
  auto record = t.NewRecord();
  t.table->ReadRecord(nullptr, position.ref, record.data());
  EXPECT_EQ(GetString(t.table->Dictionary(), 1, record.data()), "ABCa");  // letter case ignored
  ASSERT_TRUE(t.table->Next(nullptr, 2, position));
  t.table->ReadRecord(nullptr, position.ref, record.data());
  EXPECT_EQ(GetString(t.table->Dictionary(), 1, record.data()), "abcz");
  // Three bytes include the terminator, so nothing of "abc" is left in the key; "zz" sorts after
  // every name, so there is no entry to stop at.
  std::memcpy(key.data(), "zz", 3);
  EXPECT_FALSE(t.table->Seek(nullptr, 2, key.data(), 1, 2, position));
}

// Equal names are kept in the order of their references, which lets SeekEntry tell them apart. The
// length 0 passed to SeekLast compares the whole field instead of a prefix.
TEST(TableFile, SeekLastAndSeekEntryBracketEqualKeys) {
  TestTable t;
  t.Create(Items());
  std::vector<uint64_t> refs;
  for (int i = 0; i < 6; ++i) refs.push_back(t.Add(Item(t, i, i < 3 ? "same" : "zz")));
  auto key = std::vector<uint8_t>(size_t(t.table->Dictionary().GetIndexKeyLength(2)), 0);
  std::memcpy(key.data(), "SAME", 4);
  IndexPosition position;
  ASSERT_TRUE(t.table->SeekLast(nullptr, 2, key.data(), 1, 0, position));
  EXPECT_EQ(position.ref, refs[2]);  // the last of the equal keys
  std::memcpy(key.data(), "a", 2);
  // Every name sorts after "a", so no entry can be the last one at or before it.
  EXPECT_FALSE(t.table->SeekLast(nullptr, 2, key.data(), 1, 0, position));
  std::memcpy(key.data(), "same", 5);
  ASSERT_TRUE(t.table->SeekEntry(nullptr, 2, key.data(), refs[1], position));
  EXPECT_EQ(position.ref, refs[1]);
  t.Delete(refs[1]);
  // With the exact entry gone, the seek settles on the next one in key and reference order.
  ASSERT_TRUE(t.table->SeekEntry(nullptr, 2, key.data(), refs[1], position));
  EXPECT_EQ(position.ref, refs[2]);
}

// A position has to stay usable when its own entry and the neighbours on both sides are gone. With
// 95 to 109 deleted around 100, the next entry is 110, and going back from there skips the whole
// gap to 94.
TEST(TableFile, WalkResumesAfterTheCurrentEntryIsDeleted) {
  TestTable t;
  t.Create(Items());
  std::vector<uint64_t> refs;
  for (int i = 0; i < 300; ++i) refs.push_back(t.Add(Item(t, i, "n")));
  IndexPosition position;
  ASSERT_TRUE(t.table->First(nullptr, 1, position));
  for (int i = 0; i < 100; ++i) ASSERT_TRUE(t.table->Next(nullptr, 1, position));
  EXPECT_EQ(position.ref, refs[100]);
  auto tx = t.table->StartTransaction();
  for (int i = 95; i < 110; ++i) t.table->DeleteRecord(*tx, refs[size_t(i)]);
  t.buffers.Commit(*tx);
  ASSERT_TRUE(t.table->Next(nullptr, 1, position));
  EXPECT_EQ(position.ref, refs[110]);
  ASSERT_TRUE(t.table->Prior(nullptr, 1, position));
  EXPECT_EQ(position.ref, refs[94]);
}

TEST(TableFile, OpenRefusesBadHeadersWithTheirTexts) {
  TestTable t;
  t.Create(Items());
  t.table.reset();
  std::string good = t.files.Contents(t.path);
  struct Case {
    std::function<void(std::string&)> damage;
    std::string text;
  } cases[] = {
      {[](std::string& b) { Put32At(b, blk::hdr::kBlockSize, 10000); },
       "[/db/T.FF2] is not a Stowbase formatted file, or its file header is corrupt"},
      {[](std::string& b) { Put32At(b, 0, 0x12345678); },
       "[/db/T.FF2] is not a Stowbase formatted file, or its file header is corrupt"},
      {[](std::string& b) { Put32At(b, 0, blk::kOldHeaderSignature); },
       "File /db/T.FF2 (signature " + std::to_string(blk::kOldHeaderSignature) +
           ") could not be opened because it is a Stowbase 1.0 file."},
      {[](std::string& b) { Put32At(b, blk::hdr::kVersion, 21200); },
       "Cannot open table T. It was created with version 2.1200 of Stowbase, which is newer than this server's "
       "version (2.1100)."},
      {[](std::string& b) { Put32At(b, blk::hdr::kDictionaryBlock, 0); },
       "The data dictionary is not present in the file [T]"},
      {[](std::string& b) { Put32At(b, 2 * 8192, 0); },
       "Block just read from file is not a valid stream block [T, block 2]"},
      {[](std::string& b) { b.resize(100); },
       "[/db/T.FF2] is not a Stowbase formatted file, or its file header is corrupt"},
  };
  // Every case damages a fresh copy of the good file, so one fault cannot hide the next. A refused
  // Reopen leaves no table open, and the contents can be replaced for the following case.
  for (const auto& c : cases) {
    std::string bad = good;
    c.damage(bad);
    t.files.SetContents(t.path, bad);
    EXPECT_EQ(ErrorOf([&] { t.Reopen(); }), c.text);
  }
}

TEST(TableFile, OpenIsExclusiveUnlessTheFileIsReadOnly) {
  testsupport::TempFolder folder;
  std::string path = folder / "Items.FF2";
  BufferManager buffers;
  {
    auto tx = buffers.StartTransaction(1);
    auto created = TableFile::Create(PosixFiles(), buffers, path, Items(), *tx);
    buffers.Commit(*tx);
  }
  auto first = TableFile::Open(PosixFiles(), buffers, path);
  // The wait is a setting shared by the whole process, so it is shortened to 200 ms and put back
  // at once; ErrorOf catches the exception, so the restoring line is reached.
  const int wait = std::exchange(FileLockWaitMs(), 200);
  const std::string error = ErrorOf([&] { TableFile::Open(PosixFiles(), buffers, path); });
  FileLockWaitMs() = wait;
  // The holder is this test itself: named by its program and process.
  EXPECT_EQ(error.rfind("The file is locked by another user [" + path + ", held by ", 0), 0u) << error;
  EXPECT_NE(error.find(" (process " + std::to_string(::getpid()) + "), waited 0.2 s]"), std::string::npos) << error;
  // The exclusive holder must close first. Once the file is read-only, two tables can have it open
  // together, and changes are refused.
  first.reset();
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  auto reader = TableFile::Open(PosixFiles(), buffers, path);
  auto second = TableFile::Open(PosixFiles(), buffers, path);
  EXPECT_TRUE(reader->ReadOnly());
  auto tx = reader->StartTransaction();
  EXPECT_EQ(ErrorOf([&] { reader->SetAutoInc(*tx, 5); }), "The table is read only [Items]");
}

TEST(TableFile, FullTableAndFullDiskAreReported) {
  TestTable t;
  t.Create(Items());
  // Seven blocks are just enough: three from creation, one data block and three index roots. The
  // first record fits, and the first block needed after that exceeds the limit.
  t.files.SetMaxFileSize(7 * 8192);
  auto tx = t.table->StartTransaction();
  t.table->AddRecord(*tx, Item(t, 1, "a").data());  // a data block and three index roots
  EXPECT_EQ(ErrorOf([&] {
              for (int i = 2; i < 1000; ++i) t.table->AddRecord(*tx, Item(t, i, "a").data());
            }),
            "This table has grown to its maximum size: pack the table or remove unneeded data");
  t.buffers.Rollback(*tx);
  t.files.SetMaxFileSize(UINT64_MAX);
  // With the disk full at the file's present size, the add still succeeds because it only changes
  // blocks in memory. The error comes at the commit, which must leave the committed count at 0.
  t.files.SetCapacity(t.files.Contents(t.path).size());
  auto tx2 = t.table->StartTransaction();
  t.table->AddRecord(*tx2, Item(t, 1, "a").data());
  EXPECT_EQ(ErrorOf([&] { t.buffers.Commit(*tx2); }), "The disk is out of free space");
  EXPECT_EQ(t.table->RecordCount(nullptr), 0u);
}

}  // namespace
}  // namespace ff
