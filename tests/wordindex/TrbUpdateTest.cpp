/*
 * Checks how single changes to the inventory are carried into the Words table of an index that
 * already exists. Insert, Edit and Delete change a record and fire the updater's events around it;
 * some tests fire the events by hand to stop or alter the sequence in the middle. Results are read
 * from the log of row writes, which TakeWrites hands over, and from the records stored for a word,
 * often compared with a scan of the inventory. After a change, finished or failed, the updater
 * must hold no leftover state and be back at uoNone, or the next event would build on stale words.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <stdexcept>

#include "UpdateFixture.h"
#include "wordindex/EScrivel.h"
#include "wordindex/TrbUpdate.h"

namespace {

using rb::TUpdateOperation;
using rbtest::ErrorCodeOf;
using rbtest::FakeWordsTable;
using rbtest::Text;
using Log = std::vector<std::string>;

class UpdateTest : public rbtest::UpdateFixture {};

TEST_F(UpdateTest, AnInsertSetsItsWordsAndAddsRowsForNewOnes) {
  Add(1, "red car");
  Add(2, "blue");
  MakeIndex();
  Insert(3, "Red boat");
  EXPECT_EQ(RecordsOf("RED"), (std::set<int>{1, 3}));
  EXPECT_EQ(RecordsOf("BOAT"), std::set<int>{3});
  const FakeWordsTable::Row* boat = words.FindRow("BOAT");
  ASSERT_NE(boat, nullptr);
  EXPECT_EQ(FakeWordsTable::IntOf(*boat, "rbCount"), 1);
  EXPECT_EQ(FakeWordsTable::StringOf(*boat, "rbLike"), "BO300");
  // RED gains a record in its existing row and BOAT gets a new one. BLUE does not appear in the
  // log.
  EXPECT_EQ(TakeWrites(), (Log{"post RED", "post BOAT"})) << "words the record lacks are not touched";
  EXPECT_TRUE(update.State().Empty());
  EXPECT_EQ(update.Operation(), TUpdateOperation::uoNone);
}

TEST_F(UpdateTest, AnEditTouchesOnlyTheWordsThatCameOrWent) {
  struct Case {
    const char* name;
    Text otherRecord;
    Log writes;
    std::set<int> red;
  };
  // Record 1 goes from "red car" to "BLUE car". RED's row is deleted if record 1 was its last
  // holder; if record 2 also has RED, the row is posted again without record 1. The added word is
  // written before the removed one.
  const Case cases[] = {
      {"RED only in the edited record", "green car", {"post BLUE", "delete RED"}, {}},
      {"RED also elsewhere", "red car", {"post BLUE", "post RED"}, {2}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    inventory = EmptyInventory();
    Add(1, "red car");
    Add(2, c.otherRecord);
    MakeIndex();
    // The index was remade for a new inventory, so the updater has to read its range again before
    // the edit.
    update.Initialize();
    Edit(1, "BLUE car");
    EXPECT_EQ(TakeWrites(), c.writes) << "CAR is in the record before and after: not written";
    EXPECT_EQ(RecordsOf("RED"), c.red);
    EXPECT_EQ(RecordsOf("BLUE"), std::set<int>{1});
    EXPECT_EQ(RecordsOf("CAR"), (std::set<int>{1, 2}));
    EXPECT_EQ(words.FindRow("RED") != nullptr, !c.red.empty());
  }
}

TEST_F(UpdateTest, AWordRepeatedOrInTwoFieldsIsHandledOnce) {
  Add(1, "x");
  MakeIndex();
  // RED occurs four times across both fields, in two cases and once followed by a full stop, yet
  // it gives a single post.
  Insert(2, "red red RED", "car, red.");
  EXPECT_EQ(TakeWrites(), (Log{"post RED", "post CAR"}));
  // RED stays in the record and is not written. BLUE is new and posted once despite its two
  // spellings, and CAR has no other holder, so its row goes.
  Edit(2, "red", "red blue Blue red");
  EXPECT_EQ(TakeWrites(), (Log{"post BLUE", "delete CAR"}));
  EXPECT_EQ(IndexContents(), ScanRecords());
}

TEST_F(UpdateTest, ADeleteClearsTheRecordsBitsAndDropsEmptiedRows) {
  Add(1, "red");
  Add(2, "red solo");
  Add(3, "red");
  MakeIndex();
  Delete(2);
  EXPECT_EQ(TakeWrites(), (Log{"post RED", "delete SOLO"}));
  EXPECT_EQ(RecordsOf("RED"), (std::set<int>{1, 3}));
}

TEST_F(UpdateTest, DeletingTheLowestRecordRemovesItsWordsThenReports) {
  Add(1, "red solo");
  Add(2, "red");
  MakeIndex();
  // The error comes after the work is done, not instead of it: RED has already lost record 1 and
  // the row of SOLO is gone.
  EXPECT_EQ(ErrorCodeOf([&] { Delete(1); }), 30476);
  EXPECT_EQ(RecordsOf("RED"), std::set<int>{2});
  EXPECT_EQ(words.FindRow("SOLO"), nullptr);
  EXPECT_TRUE(update.State().Empty());
}

TEST_F(UpdateTest, AnInsertAboveEveryRecordGrowsTheRange) {
  Add(1, "red");
  Add(2, "blue");
  MakeIndex();
  // Neither key follows directly on the last one, so the bit set has to grow across large gaps,
  // first to 500 and then to 9000.
  Insert(500, "red");
  Insert(9000, "red blue");
  EXPECT_EQ(RecordsOf("RED"), (std::set<int>{1, 500, 9000}));
  EXPECT_EQ(RecordsOf("BLUE"), (std::set<int>{2, 9000}));
  EXPECT_GE(update.RecordSet()->GetCapacity(), 9000);
  ASSERT_TRUE(update.ReadBits("RED"));
  // Bits count from zero at the lowest key, which is 1 here, so record 9000 is bit 8999.
  EXPECT_TRUE(update.RecordSet()->BitIsSet(8999)) << "a reader of the grown range finds the new record";
  const rbtest::IndexMap updated = IndexContents();
  MakeIndex();
  EXPECT_EQ(IndexContents(), updated) << "a fresh make agrees";
}

TEST_F(UpdateTest, AnInsertBelowTheIndexedRangeIsRefused) {
  Add(5, "red");
  Add(6, "blue");
  // The index is made for keys from 5 upward. Key 3 has no place in that range, so the insert must
  // fail before it writes a row.
  minId = 5;
  MakeIndex();
  EXPECT_EQ(ErrorCodeOf([&] { Insert(3, "red"); }), 30476);
  EXPECT_EQ(TakeWrites(), Log{});
  EXPECT_EQ(update.Operation(), TUpdateOperation::uoNone);
}

TEST_F(UpdateTest, ARecordTheIndexNeverHeldReportsDictionaryInvalidated) {
  struct Case {
    const char* name;
    bool rangeKnownBefore;  // the updater read the range before the record came
    bool edit;              // edit the record, else delete it
  };
  const Case cases[] = {
      {"delete, record inside the range", false, false},
      {"delete, record beyond the range", true, false},
      {"edit, record inside the range", false, true},
      {"edit, record beyond the range", true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    words = FakeWordsTable();
    inventory = EmptyInventory();
    Add(1, "red");
    Add(2, "blue");
    MakeIndex();
    // Where the range is read decides the case. Read before record 3 is added, it ends at 2 and
    // the record lies beyond it; read afterwards, it covers 3 although no word row holds that
    // record.
    if (c.rangeKnownBefore) update.Initialize();
    Add(3, "red zebra");  // behind the index's back
    if (!c.rangeKnownBefore) update.Initialize();
    // The words of record 3 were never indexed, so taking them out cannot succeed. The checks
    // below make sure the attempt changes neither RED's set nor the cache.
    const int code = ErrorCodeOf([&] { c.edit ? Edit(3, "red") : Delete(3); });
    EXPECT_EQ(code, 30476);
    EXPECT_EQ(RecordsOf("RED"), std::set<int>{1});
    EXPECT_EQ(words.FindRow("ZEBRA"), nullptr);
    EXPECT_FALSE(Cached("ZEBRA")) << "no cached set for a word the table lacks";
    EXPECT_TRUE(update.State().Empty());
    EXPECT_EQ(update.Operation(), TUpdateOperation::uoNone);
  }
}

TEST_F(UpdateTest, OmitWordsAreNeverWrittenInAnyCase) {
  // The list and the text use different cases on purpose, since an omit word has to be recognised
  // however either is written.
  make.SetOmitList({"the", "And"});
  Add(1, "red");
  MakeIndex();
  Insert(2, "The red AND tHe car");
  EXPECT_EQ(TakeWrites(), (Log{"post RED", "post CAR"}));
  Edit(2, "the blue and");
  // BLUE is new. RED is still held by record 1, so its row is posted, while CAR has no holder left
  // and its row is deleted.
  EXPECT_EQ(TakeWrites(), (Log{"post BLUE", "post RED", "delete CAR"}));
  Delete(2);
  // THE and AND have no rows, so the delete must not try to clear them.
  EXPECT_EQ(TakeWrites(), (Log{"delete BLUE"}));
  EXPECT_EQ(words.FindRow("THE"), nullptr);
  EXPECT_EQ(words.FindRow("AND"), nullptr);
}

TEST_F(UpdateTest, ACancelledEditLeavesNoTrace) {
  Add(1, "red");
  Add(2, "blue");
  Add(3, "green");
  MakeIndex();

  Goto(2);
  update.BeforeEdit();  // cancelled: no post follows
  // The insert has to start from clean state. Had the words noted for record 2 been kept, BLUE
  // would be taken for a removed word and written here.
  Insert(4, "yellow");
  EXPECT_EQ(TakeWrites(), Log{"post YELLOW"});

  Goto(2);
  update.BeforeEdit();  // cancelled again, then another record is deleted
  Delete(3);
  EXPECT_EQ(TakeWrites(), Log{"delete GREEN"}) << "the words of the cancelled edit are not the deleted record's";
  EXPECT_EQ(RecordsOf("BLUE"), std::set<int>{2});
}

TEST_F(UpdateTest, DeletingFromAStartedEditClearsTheStoredWords) {
  Add(1, "red");
  Add(2, "blue");
  MakeIndex();
  Goto(2);
  update.BeforeEdit();
  // Changes the current text after BeforeEdit has noted the stored words. The delete must clear
  // BLUE, and YELLOW was never in the index.
  inventory.SetCurrentField("Name", "yellow");  // typed, never saved
  update.BeforeDelete();
  inventory.DeleteCurrent();
  update.AfterDelete();
  EXPECT_EQ(TakeWrites(), Log{"delete BLUE"});
  EXPECT_EQ(IndexContents(), ScanRecords());
}

TEST_F(UpdateTest, AnEditThatChangesTheKeyMovesTheWords) {
  Add(1, "red");
  Add(2, "red blue");
  MakeIndex();
  Goto(2);
  update.BeforeEdit();
  // The old key is gone from the record by the time AfterPost runs, so what BeforeEdit noted has
  // to supply it. BLUE is in the text before and after, yet it must still be written, because it
  // moves from record 2 to record 7.
  inventory.SetCurrentField("ID", "7");
  inventory.SetCurrentField("Name", "blue green");
  update.AfterPost();
  EXPECT_EQ(IndexContents(), ScanRecords());
}

TEST_F(UpdateTest, MissingPartsAreReportedAndNoEventStaysHalfDone) {
  Add(1, "red");
  Add(2, "blue");
  MakeIndex();
  struct Case {
    const char* name;
    std::function<void()> breakIt;
    int code;
  };
  const Case cases[] = {
      {"no Properties row",
       [&] { std::erase_if(words.rows, [](auto& row) { return FakeWordsTable::IntOf(row, "rbSize") == 0; }); }, 30495},
      {"no text link", [&] { update.SetTextLink(nullptr); }, 30489},
      {"no words link", [&] { update.SetWordsLink(nullptr); }, 30490},
  };
  // The inventory is not reset between cases, so each insert takes a fresh key.
  int nextId = 3;
  const std::pair<const char*, std::function<void()>> events[] = {
      {"edit", [&] { Edit(2, "green"); }},
      {"insert", [&] { Insert(nextId++, "green"); }},
      {"delete", [&] { Delete(2); }},
      {"initialize", [&] { update.Initialize(); }},
      {"batch add", [&] { update.BatchAdd(); }},
  };
  for (const Case& c : cases) {
    for (const auto& [event, run] : events) {
      SCOPED_TRACE(std::string(c.name) + ", " + event);
      // Undoes what the previous case broke: the make brings back the Properties row, and the next
      // two lines restore the links.
      MakeIndex();
      update.SetTextLink(&text);
      update.SetWordsLink(&wordsLink);
      wordsLink.Close();  // forgets the Properties row read before
      c.breakIt();
      // The code has to be the same whichever event meets the missing part first.
      EXPECT_EQ(ErrorCodeOf(run), c.code);
      EXPECT_TRUE(update.State().Empty());
      EXPECT_EQ(update.Operation(), TUpdateOperation::uoNone);
      EXPECT_EQ(TakeWrites(), Log{});
    }
  }
}

TEST_F(UpdateTest, AFailedWriteLeavesTableAndCacheInAgreement) {
  Add(1, "red");
  Add(2, "green");
  MakeIndex();
  // Posts run in the order of the words: RED succeeds, GREEN fails and BLUE is not reached. The
  // index is therefore left partly updated.
  words.failPostNumber = 2;
  EXPECT_THROW(Insert(3, "red green blue"), std::runtime_error);
  EXPECT_TRUE(update.State().Empty());
  EXPECT_EQ(update.Operation(), TUpdateOperation::uoNone);
  EXPECT_FALSE(words.InEdit()) << "the failed row is cancelled";
  EXPECT_EQ(words.cancels, 1);
  EXPECT_FALSE(Cached("GREEN")) << "the cache drops the set the table did not take";
  EXPECT_EQ(RecordsOf("RED"), (std::set<int>{1, 3}));
  EXPECT_EQ(RecordsOf("GREEN"), std::set<int>{2});

  // The index stays as far as it was brought; later changes build on what the table holds.
  Insert(4, "green red");
  // Record 3 must not show up. It would if the set with the failed change had stayed in the cache
  // and been written together with record 4.
  EXPECT_EQ(RecordsOf("GREEN"), (std::set<int>{2, 4}));
  EXPECT_EQ(RecordsOf("RED"), (std::set<int>{1, 3, 4}));
}

TEST_F(UpdateTest, DelayedWritesStayCachedUntilWritten) {
  Add(1, "red");
  MakeIndex();
  update.SetDelayedWrites(true);
  Insert(2, "red new");
  EXPECT_EQ(TakeWrites(), Log{});
  // RED and NEW have changed in the cache, and the table has seen neither.
  EXPECT_EQ(cache.GetModifiedCount(), 2);
  update.WriteCache();
  EXPECT_EQ(TakeWrites().size(), 2u);
  EXPECT_EQ(cache.GetModifiedCount(), 0);
  EXPECT_EQ(IndexContents(), ScanRecords());

  Edit(2, "red");
  EXPECT_EQ(TakeWrites(), Log{"delete NEW"}) << "an emptied set loses its row at once";
  Insert(3, "other red");
  EXPECT_EQ(TakeWrites(), Log{});
  update.SetDelayedWrites(false);
  EXPECT_EQ(TakeWrites().size(), 2u) << "switching off writes RED and OTHER";
  EXPECT_EQ(IndexContents(), ScanRecords());
}

TEST_F(UpdateTest, ASegmentedIndexMovesBetweenSegments) {
  // With 16 records to a segment, 1 to 16 fall in segment 0, 17 to 32 in segment 1 and 33 to 48 in
  // segment 2.
  make.SetSegmentSize(16);
  for (int id = 1; id <= 40; ++id) Add(id, "common w" + std::to_string(id));
  MakeIndex();
  Edit(3, "common fresh");
  EXPECT_NE(words.FindRow("FRESH", 0), nullptr);
  // Record 35 belongs to segment 2, as (35 - 1) / 16 = 2, so FRESH gets a second row beside the
  // one in segment 0.
  Edit(35, "common fresh");
  EXPECT_EQ(IndexContents(), ScanRecords()) << "moving to segment 2 flushed segment 0's sets";
  // Record 3 was the only holder of FRESH in segment 0. That row is dropped on its own, and the
  // row in segment 2 stays.
  Edit(3, "common");
  EXPECT_EQ(words.FindRow("FRESH", 0), nullptr);
  EXPECT_NE(words.FindRow("FRESH", 2), nullptr);
  // (50 - 1) / 16 = 3, one past the last segment the make wrote.
  Insert(50, "fresh common");  // a new segment above the range
  Delete(20);
  EXPECT_EQ(IndexContents(), ScanRecords());
  EXPECT_NE(words.FindRow("COMMON", 3), nullptr);

  update.SetDelayedWrites(true);
  Edit(5, "late");
  Edit(36, "late");  // the segment change writes the first change
  // Record 36 is in segment 2 and still waits in the cache, so the table shows only record 5 until
  // delayed writes are switched off.
  EXPECT_EQ(RecordsOf("LATE"), std::set<int>{5});
  update.SetDelayedWrites(false);
  EXPECT_EQ(IndexContents(), ScanRecords());
}

TEST_F(UpdateTest, TheFirstRecordOfAnEmptyInventoryStartsTheRange) {
  MakeIndex();
  update.Initialize();  // reads the empty table's range
  // No record has set a lowest key yet, so this insert has to begin the range and the next one
  // extend it.
  Insert(1, "red");
  Insert(2, "red blue");
  EXPECT_EQ(RecordsOf("RED"), (std::set<int>{1, 2}));
  const rbtest::IndexMap updated = IndexContents();
  MakeIndex();
  EXPECT_EQ(IndexContents(), updated);
}

TEST_F(UpdateTest, BatchAddAndDeleteWorkOutsideTheTableEvents) {
  Add(1, "red");
  MakeIndex();
  int batches = 0;
  update.AfterBatch = [&](rb::TrbBaseUpdate&) { ++batches; };
  // Add fires no updater events, so the index knows nothing of record 2 until BatchAdd takes it
  // from the current position.
  Add(2, "blue red");
  Goto(2);
  update.BatchAdd();
  EXPECT_EQ(RecordsOf("RED"), (std::set<int>{1, 2}));
  EXPECT_EQ(RecordsOf("BLUE"), std::set<int>{2});
  // Takes the current record's words out of the index while the record itself stays in the
  // inventory.
  update.BatchDelete();
  EXPECT_EQ(RecordsOf("RED"), std::set<int>{1});
  EXPECT_EQ(words.FindRow("BLUE"), nullptr);
  // The handler runs once for each of the two batch calls.
  EXPECT_EQ(batches, 2);
}

TEST_F(UpdateTest, ABatchOfRecordsAboveTheRangeWritesEachWordOnce) {
  struct Case {
    const char* name;
    int segmentSize;  // 0: unsegmented
    int indexedBefore;
    bool pendingEdit;     // a change the cache still holds
    int64_t batchMemory;  // 0: the default; 1 puts each record's words in a run of their own
  };
  const Case cases[] = {
      {"unsegmented", 0, 2, false, 0},
      {"with a change in the cache", 0, 2, true, 0},
      {"across segments", 16, 20, true, 0},
      {"an empty index", 0, 0, false, 0},
      {"words spilled to a work file, across segments", 16, 20, true, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    inventory = EmptyInventory();
    make.SetSegmentSize(c.segmentSize);
    make.SetOmitList({"the"});
    for (int id = 1; id <= c.indexedBefore; ++id) Add(id, "red w" + std::to_string(id));
    MakeIndex();
    update.Initialize();
    // A change the cache still holds goes to its rows before the batch writes the same words.
    if (c.pendingEdit) {
      update.SetDelayedWrites(true);
      // RED is still held by record 2, so this leaves a changed RED set waiting in the cache, and
      // later one extra post of RED.
      Edit(1, "blue");  // takes RED out of record 1
    }
    int batches = 0;
    update.AfterBatch = [&](rb::TrbBaseUpdate&) { ++batches; };
    const int first = c.indexedBefore + 1;
    const int last = c.indexedBefore + 30;
    // The fifth key of the range is left out, so the batch also has to pass over a key without a
    // record. Even keys get an empty second field.
    for (int id = first; id <= last; ++id)
      if (id != first + 4) Add(id, "the red boat " + std::to_string(id % 3), id % 2 ? "blue" : "");
    // Empties the log so that it holds only the cached change and the batch.
    TakeWrites();
    if (c.batchMemory > 0) update.SetBatchMemory(c.batchMemory);
    update.BatchAddRange(first, last);
    update.SetDelayedWrites(false);
    // Puts the limit at 16,777,216 for the cases that follow, so that the tiny one does not carry
    // over.
    update.SetBatchMemory(int64_t{16} << 20);
    std::set<int> segments;
    // With 20 records indexed before, the batch covers 21 to 50, which is segments 1 to 3. RED is
    // then posted three times, plus once for the pending edit in segment 0.
    for (int id = first; id <= last; ++id) segments.insert(c.segmentSize ? (id - 1) / c.segmentSize : 0);
    const Log writes = TakeWrites();
    EXPECT_EQ(std::count(writes.begin(), writes.end(), "post RED"),
              static_cast<std::ptrdiff_t>(segments.size() + (c.pendingEdit ? 1 : 0)))
        << "RED's row of each segment is written once, after the cache's change";
    EXPECT_EQ(words.FindRow("THE"), nullptr) << "omit words stay out";
    EXPECT_EQ(IndexContents(), ScanRecords({"THE"}));
    EXPECT_EQ(batches, 1);
    EXPECT_EQ(update.Operation(), TUpdateOperation::uoNone);
    const rbtest::IndexMap updated = IndexContents();
    MakeIndex();
    EXPECT_EQ(IndexContents(), updated) << "a fresh make agrees";
    // The handler refers to this pass's counter, which is about to go out of scope.
    update.AfterBatch = nullptr;
    update.SetDelayedWrites(false);
  }
}

TEST_F(UpdateTest, ABatchWhoseRecordsTheRangeAlreadyHoldsIsRefused) {
  Add(1, "red");
  MakeIndex();
  Add(2, "blue");
  update.Initialize();  // reads a range that already holds record 2
  // A range batch takes only records above the known range. That range was read after record 2 was
  // added, so it already ends at 2, and the call must fail without writing.
  EXPECT_EQ(ErrorCodeOf([&] { update.BatchAddRange(2, 2); }), 30476);
  EXPECT_EQ(TakeWrites(), Log{});
  EXPECT_EQ(update.Operation(), TUpdateOperation::uoNone);
}

TEST_F(UpdateTest, InitializeTakesTheRulesOfANewIndex) {
  make.SetOmitList({"the"});
  Add(1, "red", "memo");
  MakeIndex();
  Insert(2, "the car");
  EXPECT_EQ(words.FindRow("THE"), nullptr);

  // Swaps the rules: CAR is now left out, THE is let in, and only Name is read.
  make.SetOmitList({"car"});
  makeText.SetFieldNames({"Name"});
  MakeIndex();
  // The updater was set up under the old index, and this call makes it take over the new omit list
  // and field list.
  update.Initialize();
  Insert(3, "the car", "memo");
  // Record 2 comes from the remake and record 3 from the insert, so both have to follow the same
  // new rules.
  EXPECT_EQ(RecordsOf("THE"), (std::set<int>{2, 3}));
  EXPECT_EQ(words.FindRow("CAR"), nullptr);
  EXPECT_EQ(RecordsOf("MEMO"), std::set<int>{}) << "Notes is no longer indexed";
}

TEST_F(UpdateTest, WithoutACacheEveryChangeGoesStraightToTheTable) {
  Add(1, "red car");
  Add(2, "red");
  MakeIndex();
  // Detached after the make, so an insert, an edit and a delete each have to read and write the
  // rows with nothing held in between.
  update.SetCache(nullptr);
  Insert(3, "red new");
  Edit(1, "blue");
  Delete(2);
  EXPECT_EQ(IndexContents(), ScanRecords());
}

}  // namespace
