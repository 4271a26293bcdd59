/*
 * Runs whole makes over an in-memory inventory and a fake words table, then reads the result back
 * as a search would see it. A make goes through the records in key order, collects the words,
 * writes one row for each word and segment, adds a Properties row describing the cutting rules,
 * and builds the indexes last. The fixture turns stored blocks back into record IDs, so most tests
 * compare plain sets of IDs or words. Others check what a make leaves behind after an abort, a
 * failed write or missing settings, and that another engine can take its rules from the Properties
 * row.
 */
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <stdexcept>

#include "EngineHelpers.h"
#include "ErrorCode.h"
#include "FakeTables.h"
#include "MakeRig.h"
#include "wordindex/BlockCompression.h"
#include "wordindex/EScrivel.h"
#include "wordindex/TrbCache.h"
#include "wordindex/TrbMake.h"
#include "wordindex/TrbTextDataSetLink.h"
#include "wordindex/TrbWordsDataSetLink.h"

namespace {

using rb::TEngineState;
using rb::TextFieldKind;
using rbtest::FakeWordsTable;
using Bytes = std::vector<uint8_t>;

// Control characters are written as a caret and a letter, and the caret itself is doubled. The
// Properties stream holds this written form, 40 characters long.
constexpr char kDefaultDelims[] = " ,.;:?![]{}()<>/+-*=\\|_&#%$@^^~`\"'^M^J^I";

class MakeTest : public ::testing::Test {
 protected:
  MakeTest() {
    // Records each requested state in order, for the test of the state sequence.
    make.OnStateChange = [&](rb::TrbEngine&, rb::TEngineStates next) { states.push_back(next); };
  }

  void Add(int id, std::optional<std::string> name, std::optional<std::string> notes = std::nullopt,
           std::optional<std::string> price = std::nullopt) {
    inventory.AddRow({{"ID", std::to_string(id)}, {"Name", name}, {"Notes", notes}, {"Price", price}});
  }

  // The record IDs stored under a word (in one segment), read back from its row.
  std::set<int> RecordsOf(const std::string& word, std::optional<int> segment = std::nullopt) {
    const FakeWordsTable::Row* row = words.FindRow(word, segment);
    // A word without a row gives an empty set, so a missing word shows up as a difference in the
    // comparison instead of a crash.
    if (!row) return {};
    // ReadData takes the blob from the table's current row, so the row has to be selected first.
    words.PositionOn(row);
    Bytes buffer(1 << 16);
    const int size = wordsLink.ReadData(buffer.data(), buffer.size());
    rb::TtaBits bits(1 << 16);
    rb::DecompressBlock(bits, buffer.data(), static_cast<size_t>(size));
    std::set<int> ids;
    // Bit 0 stands for the lowest ID of the segment. With minId 1 and a segment size of 16, bit 15
    // in segment 2 is 1 + 32 + 15 = 48.
    const int base = minId + (segment ? *segment * make.SegmentSize() : 0);
    for (int n = bits.NextSet(0); n >= 0; n = bits.NextSet(n + 1)) ids.insert(base + n);
    // Reading a word back also checks that the stored count agrees with the bits in the block.
    EXPECT_EQ(FakeWordsTable::IntOf(*row, "rbCount"), static_cast<int>(ids.size())) << word;
    return ids;
  }

  std::set<std::string> WordsWritten() {
    std::set<std::string> out;
    for (const FakeWordsTable::Row& row : words.rows)
      if (FakeWordsTable::IntOf(row, "rbSize") != 0) out.insert(FakeWordsTable::StringOf(row, "rbWord"));
    return out;
  }

  const FakeWordsTable::Row* PropertiesRow() { return words.FindRow("\x7F\x7FProperties\x7F\x7F"); }

  // Needs an existing Properties row, since the pointer is used unchecked.
  Bytes PropertiesStream() { return FakeWordsTable::BytesOf(*PropertiesRow(), "rbBlob"); }

  int ErrorOfExecute() {
    return rbtest::ErrorCodeOf([&] { make.Execute(); });
  }

  rbtest::FakeTextTable inventory{{{"ID", TextFieldKind::tfValue},
                                   {"Name", TextFieldKind::tfString},
                                   {"Notes", TextFieldKind::tfMemo},
                                   {"Price", TextFieldKind::tfValue},
                                   {"Photo", TextFieldKind::tfOther}},
                                  "ID"};
  // Declared between the inventory and the rig on purpose: members are built in order, so both
  // tables exist before the rig takes them, and the rig exists before the references below bind to
  // its parts.
  FakeWordsTable words;
  rbtest::MakeRig rig{inventory, words, {"Name", "Notes", "Price"}};
  rb::TrbTextDataSetLink& text = rig.text;
  rb::TrbWordsDataSetLink& wordsLink = rig.wordsLink;
  rb::TrbCache& cache = rig.cache;
  rb::TrbMake& make = rig.make;
  std::vector<rb::TEngineStates> states;
  // Must equal the lowest ID in the inventory, because stored bits count from there. Tests whose
  // records start elsewhere set it before reading words back.
  int minId = 1;
};

TEST_F(MakeTest, BuildsOneRowPerWordCountingRecords) {
  Add(1, "Red car", "A red, red car. Don't stop", "12.50");
  Add(2, "Blue car", "Caf\xE9 cr\xE8me", "3");
  Add(3, "red 12.50");
  // Records 5 and 6 share their first 20 letters, so after cutting they fall under one word.
  Add(5, std::string(45, 'x'));
  Add(6, std::string(20, 'x') + "abc");
  make.Execute();

  EXPECT_EQ(RecordsOf("RED"), (std::set<int>{1, 3}));
  EXPECT_EQ(RecordsOf("CAR"), (std::set<int>{1, 2}));
  EXPECT_EQ(RecordsOf("DON"), std::set<int>{1});
  EXPECT_EQ(RecordsOf("T"), std::set<int>{1});
  EXPECT_EQ(RecordsOf("12.50"), std::set<int>{1}) << "a money field is one word";
  EXPECT_EQ(RecordsOf("12"), std::set<int>{3}) << "a text field is cut at the point";
  EXPECT_EQ(RecordsOf("50"), std::set<int>{3});
  EXPECT_EQ(RecordsOf("CAF\xC9"), std::set<int>{2}) << "accents are upper-cased, not folded";
  EXPECT_EQ(RecordsOf("CR\xC8ME"), std::set<int>{2});
  EXPECT_EQ(RecordsOf(std::string(20, 'X')), (std::set<int>{5, 6}));
  EXPECT_EQ(WordsWritten(), (std::set<std::string>{"12", "12.50", "3", "50", "A", "BLUE", "CAF\xC9", "CAR", "CR\xC8ME",
                                                   "DON", "RED", "STOP", "T", std::string(20, 'X')}));
  EXPECT_EQ(FakeWordsTable::StringOf(*words.FindRow("RED"), "rbLike"), "RE300");
  // Counts the records read, not the span of IDs: ID 4 does not exist.
  EXPECT_EQ(make.RecordCounter(), 5);
}

TEST_F(MakeTest, TheTableIsCreatedWrittenExclusivelyThenIndexed) {
  // Gives the table an old layout, so that matching fields afterwards prove it was created anew.
  words.exists = true;  // an old table is dropped first
  words.fields = {{"Old", rb::WordsFieldType::wfString, 5, false}};
  Add(1, "red");
  make.Execute();
  EXPECT_EQ(words.fields, wordsLink.FieldDefs());
  EXPECT_EQ(words.indexes,
            (std::vector<rb::WordsIndexDef>{{"rbWord", "rbWord", true}, {"rbLike", "rbLike;rbWord", false}}));
  // Makes sure rows were posted at all; otherwise the loop below would pass without checking
  // anything.
  ASSERT_FALSE(words.postedExclusive.empty());
  for (bool exclusive : words.postedExclusive) EXPECT_TRUE(exclusive);
  EXPECT_FALSE(words.exclusive);
  EXPECT_TRUE(words.Active());
  EXPECT_EQ(words.orderIndex, "rbWord");
  EXPECT_EQ(words.controlsDisabled, 0);
  // The Properties row is not counted among the inserted rows.
  EXPECT_EQ(wordsLink.RowsInserted(), 1);
}

TEST_F(MakeTest, StateSequenceOfARun) {
  Add(1, "red");
  make.Execute();
  using S = rb::TEngineStates;
  // Reading and writing are never on together, and indexing begins after writing has ended. A step
  // back to the plain make state separates the later phases.
  const std::vector<S> expected = {S{TEngineState::esMake},
                                   S{TEngineState::esMake, TEngineState::esReading},
                                   S{TEngineState::esMake, TEngineState::esWriting},
                                   S{TEngineState::esMake},
                                   S{TEngineState::esMake, TEngineState::esIndexing},
                                   S{TEngineState::esMake},
                                   S{}};
  EXPECT_EQ(states, expected);
  EXPECT_EQ(make.BufferSize(), 0u) << "the scratch buffer is freed";
  EXPECT_EQ(make.RecordSet()->GetCapacity(), 1) << "the record set is freed";
}

TEST_F(MakeTest, PropertiesStreamByteForByte) {
  Add(1, "red");
  make.Execute();
  Bytes expected = {3, 0x48, 0x08, 2, 0x20, 1};
  // A short field name is stored as the byte 6, its length and its characters, so Name becomes 6,
  // 4, N, a, m, e.
  for (const char* field : {"Name", "Notes", "Price"}) {
    expected.push_back(6);
    expected.push_back(static_cast<uint8_t>(std::string(field).size()));
    expected.insert(expected.end(), field, field + std::string(field).size());
  }
  expected.insert(expected.end(), {0, 6, 2, 'I', 'D', 2, 1, 1, 0, 2, 0, 6, 40});
  // Copies 40 characters and leaves out the terminating zero of the array.
  expected.insert(expected.end(), kDefaultDelims, kDefaultDelims + 40);
  expected.insert(expected.end(), {9, 8});
  EXPECT_EQ(PropertiesStream(), expected);
  EXPECT_EQ(FakeWordsTable::IntOf(*PropertiesRow(), "rbSize"), 0);
}

TEST_F(MakeTest, ANonAsciiFieldNameIsWrittenAsUtf8) {
  inventory = rbtest::FakeTextTable({{"ID", TextFieldKind::tfValue}, {"Pr\xE9nom", TextFieldKind::tfString}}, "ID");
  // The links are set again after the table is replaced, so the make works with the new fields.
  text.SetDataSet(&inventory);
  text.SetFieldNames({"Pr\xE9nom"});
  make.Execute();
  const Bytes stream = PropertiesStream();
  // The name has six characters but seven bytes in UTF-8, and that byte count is the length
  // stored. Such a name uses a longer form than the one for plain ASCII names, with the length in
  // four bytes.
  const Bytes head = {3, 0x48, 0x08, 2, 0x20, 1, 20, 7, 0, 0, 0, 'P', 'r', 0xC3, 0xA9, 'n', 'o', 'm', 0};
  ASSERT_GE(stream.size(), head.size());
  EXPECT_EQ(Bytes(stream.begin(), stream.begin() + static_cast<long>(head.size())), head);
}

TEST_F(MakeTest, AnEmptyInventoryGivesOnlyThePropertiesRowWithItsIndexes) {
  make.Execute();
  ASSERT_EQ(words.rows.size(), 1u);
  EXPECT_NE(PropertiesRow(), nullptr);
  EXPECT_EQ(words.indexes.size(), 2u);
}

TEST_F(MakeTest, OmitWordsAreNeverWrittenInAnyCase) {
  make.SetOmitList({"the", "Car"});
  Add(1, "The CAR the tHe boat");
  Add(2, "car");
  make.Execute();
  EXPECT_EQ(WordsWritten(), std::set<std::string>{"BOAT"});
  const Bytes stream = PropertiesStream();
  // The omit words are stored upper-cased and in the order given, whatever case the caller used.
  const Bytes omitPart = {2, 1, 1, 6, 3, 'T', 'H', 'E', 6, 3, 'C', 'A', 'R', 0, 2, 0};
  EXPECT_NE(std::search(stream.begin(), stream.end(), omitPart.begin(), omitPart.end()), stream.end());
}

TEST_F(MakeTest, SegmentSize100SplitsRowsBySegment) {
  make.SetSegmentSize(100);  // taken as 112
  // IDs 1 to 295 in steps of 7 reach offset 294, and 294 / 112 = 2, so three segments are filled.
  for (int id = 1; id <= 300; id += 7) Add(id, id % 2 ? "common odd" : "common even");
  make.Execute();
  EXPECT_EQ(make.SegmentSize(), 112);
  EXPECT_TRUE(wordsLink.Segmented());
  EXPECT_TRUE(words.HasField("rbSegment"));
  EXPECT_EQ(words.indexes.front(), (rb::WordsIndexDef{"rbWord", "rbWord;rbSegment", true}));
  std::set<int> all;
  for (int segment = 0; segment < 3; ++segment) {
    const std::set<int> part = RecordsOf("COMMON", segment);
    for (int id : part) {
      // Checks that a record lies in its own segment, while the union below checks that none is
      // lost.
      EXPECT_EQ((id - minId) / 112, segment) << id;
      all.insert(id);
    }
  }
  std::set<int> expected;
  for (int id = 1; id <= 300; id += 7) expected.insert(id);
  EXPECT_EQ(all, expected);
  const Bytes stream = PropertiesStream();
  // The rounded size 112 is what gets stored, not the 100 asked for.
  const Bytes segmentPart = {1, 0, 2, 112, 6, 40};
  EXPECT_NE(std::search(stream.begin(), stream.end(), segmentPart.begin(), segmentPart.end()), stream.end());
  EXPECT_EQ(FakeWordsTable::IntOf(*PropertiesRow(), "rbSegment"), 0);
}

TEST_F(MakeTest, SegmentSize0IsNotSegmented) {
  make.SetSegmentSize(0);
  Add(1, "red");
  Add(500, "red");
  make.Execute();
  EXPECT_FALSE(words.HasField("rbSegment"));
  // IDs far apart still share one row, read back here without a segment.
  EXPECT_EQ(RecordsOf("RED"), (std::set<int>{1, 500}));
}

TEST_F(MakeTest, ATightBudgetSpillsRunsAndRecordSetsStayExact) {
  cache.Params().push_back("MakeMemory=1");  // 1 KB: the words go to a run after nearly every record
  int runs = 0;
  // The number of runs is sampled after each record and the highest kept, because it is the
  // spilling during reading that matters.
  text.AfterProcess = [&](rb::TrbTextDataSetLink&) { runs = std::max(runs, cache.Postings().RunCount()); };
  // A fixed seed makes a failure repeatable with the same build.
  std::mt19937 random(7);
  std::map<std::string, std::set<int>> expected;
  for (int id = 10; id < 400; ++id) {
    std::string name;
    for (int i = 0; i < 12; ++i) {
      const std::string word = "W" + std::to_string(std::uniform_int_distribution<int>(0, 150)(random));
      name += word + " ";
      // A set absorbs words drawn twice for one name, just as a record counts once per word.
      expected[word].insert(id);
    }
    Add(id, name);
  }
  // The first ID is 10, so bit 0 stands for record 10.
  minId = 10;
  make.Execute();
  EXPECT_GT(runs, 100) << "the words went to runs instead of piling up in memory";
  EXPECT_EQ(cache.MemoryLimitBytes(), 1000 * 1024) << "the cache's own limit is not the make's";
  // Stops at the first wrong word instead of reporting up to 151 of them.
  for (const auto& [word, ids] : expected) ASSERT_EQ(RecordsOf(word), ids) << word;
  EXPECT_EQ(WordsWritten().size(), expected.size());
}

TEST_F(MakeTest, CounterLimitStopsAfterThatManyRecords) {
  make.SetCounterLimit(2);
  // Added out of key order, so a run in insertion order would pick GAMMA and fail.
  Add(3, "gamma");
  Add(1, "alpha");
  Add(2, "beta");
  make.Execute();
  EXPECT_EQ(WordsWritten(), (std::set<std::string>{"ALPHA", "BETA"})) << "records are taken in key order";
}

TEST_F(MakeTest, AbortStopsAfterTheCurrentRecordAndAddsNoIndexes) {
  for (int id = 1; id <= 5; ++id) Add(id, "word" + std::to_string(id));
  text.AfterProcess = [&](rb::TrbTextDataSetLink& link) {
    // The abort comes from inside the processing of the second record. Execute then returns
    // normally, and the Properties row is still written although the indexes are skipped.
    if (link.ProcessedCount() == 2) make.Abort();
  };
  make.Execute();
  EXPECT_TRUE(make.Aborted());
  EXPECT_EQ(make.RecordCounter(), 2);
  EXPECT_TRUE(words.indexes.empty());
  EXPECT_NE(PropertiesRow(), nullptr);
  EXPECT_FALSE(words.exclusive);
  EXPECT_TRUE(words.orderIndex.empty());
}

TEST_F(MakeTest, AFailureInsideTheRunStillLeavesTheMakeCleanly) {
  Add(7, "red green");
  Add(8, "blue");
  // An empty index name and a position on the second row differ from what the make needs for its
  // run, so the checks below can tell a restored table from one left as the run had it.
  inventory.SetIndexFieldNames("");
  inventory.First();
  inventory.Next();  // the user stands on record 8
  // The first row goes through and the second post throws, which puts the failure in the middle of
  // writing.
  words.failPostNumber = 2;
  EXPECT_THROW(make.Execute(), std::runtime_error);
  EXPECT_TRUE(make.State().Empty());
  EXPECT_NE(PropertiesRow(), nullptr) << "leaving the make writes the Properties row";
  EXPECT_FALSE(words.exclusive);
  EXPECT_EQ(words.controlsDisabled, 0);
  EXPECT_EQ(inventory.IndexFieldNames(), "") << "the text link restores its index";
  EXPECT_EQ(inventory.CurrentKey(), 8) << "and its position";
  EXPECT_EQ(cache.GetCount(), 0);
}

TEST_F(MakeTest, MissingPartsAreReportedBeforeAnythingIsTouched) {
  Add(1, "red");
  struct Case {
    const char* name;
    std::function<void()> breakIt;
    int code;
  };
  const Case cases[] = {
      {"no cache", [&] { make.SetCache(nullptr); }, 30488},
      {"no text link", [&] { make.SetTextLink(nullptr); }, 30489},
      {"no words link", [&] { make.SetWordsLink(nullptr); }, 30490},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MakeTest::SetUp();
    // Links the parts again, so that a case lacks just the one it removes and reports its own
    // code.
    rig.Connect();
    c.breakIt();
    EXPECT_EQ(ErrorOfExecute(), c.code);
    EXPECT_TRUE(make.State().Empty());
    // The words table was not created, so the check comes before any work on it.
    EXPECT_FALSE(words.exists);
  }
}

TEST_F(MakeTest, ACacheIsOptionalWhenTheParameterSaysSo) {
  Add(1, "red");
  make.SetCache(nullptr);
  make.Params() = {"CacheRequired=0"};
  make.Execute();
  // Words have nowhere to be collected without a cache, yet the run ends normally and describes
  // itself in the Properties row.
  EXPECT_TRUE(WordsWritten().empty());
  EXPECT_NE(PropertiesRow(), nullptr);
}

TEST_F(MakeTest, NoFieldNamesIsRefusedAndLeavesNothingHalfEntered) {
  Add(1, "red");
  text.SetFieldNames({});
  EXPECT_EQ(ErrorOfExecute(), 30491);
  // The refusal must also undo the exclusive access and the disabled controls, or the table would
  // stay locked for its user.
  EXPECT_TRUE(make.State().Empty());
  EXPECT_FALSE(words.exclusive);
  EXPECT_EQ(words.controlsDisabled, 0);
}

TEST_F(MakeTest, AWordsTableWithoutItsFieldsIsInvalid) {
  Add(1, "red");
  // With creation switched off the make has to work with the table it finds, which here has no
  // rbBlob field among others.
  wordsLink.Params() = {"CreateDataSet=F"};
  words.CreateTable({{"rbWord", rb::WordsFieldType::wfString, 20, true},
                     {"rbCount", rb::WordsFieldType::wfInteger, 0, false},
                     {"rbSize", rb::WordsFieldType::wfInteger, 0, false}});
  EXPECT_EQ(ErrorOfExecute(), 30482);
  EXPECT_TRUE(make.State().Empty());
  EXPECT_FALSE(words.exclusive);
}

TEST_F(MakeTest, TheCacheLeftByAnEarlierEngineIsNotExtended) {
  Add(1, "red");
  // A record set of RED from another index, still in the shared cache.
  cache.SetAltMemMgr(true);
  // The copy below is not bounded by this size, so 24 bytes must be enough for the compressed
  // block of a single bit.
  rb::TrbBlock stale = cache.GetMemory(24);
  const Bytes block = [] {
    rb::TtaBits bits(100);
    // If the make extended this block, bit 40 would come back as record 41 next to record 1.
    bits.Set(40);
    Bytes out(bits.ByteCount() + 24);
    // The buffer starts larger than needed and is then cut to the length the compression returns.
    out.resize(static_cast<size_t>(rb::CompressBitSet(bits, 1, out.data())));
    return out;
  }();
  std::copy(block.begin(), block.end(), stale.Data());
  cache.Add("RED", std::move(stale));
  make.Execute();
  EXPECT_EQ(RecordsOf("RED"), std::set<int>{1});
}

}  // namespace

namespace {

TEST_F(MakeTest, ParametersChooseWhatTheWordsLinkDoes) {
  struct Case {
    std::vector<std::string> params;
    std::vector<std::string> indexes;
    bool properties;
  };
  const Case cases[] = {
      {{}, {"rbWord", "rbLike"}, true},
      {{"AddWordIndex=0"}, {"rbLike"}, true},
      {{"AddLikeIndex=false", "AddReverseIndex=T"}, {"rbWord"}, true},
      {{"AddWordIndexAtStart=1"}, {"rbWord", "rbLike"}, true},
      {{"SaveProperties=0"}, {"rbWord", "rbLike"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.params.empty() ? "defaults" : c.params.front());
    // The new table is assigned to the same object, so the link's pointer to it stays valid.
    words = FakeWordsTable();
    wordsLink.Params() = c.params;
    // The inventory grows by one record per case, which is why RED is expected in as many records
    // as the table holds.
    Add(static_cast<int>(inventory.RecordCount()) + 1, "red");
    make.Execute();
    std::vector<std::string> names;
    for (const rb::WordsIndexDef& index : words.indexes) names.push_back(index.name);
    EXPECT_EQ(names, c.indexes);
    EXPECT_EQ(PropertiesRow() != nullptr, c.properties);
    EXPECT_EQ(RecordsOf("RED").size(), inventory.RecordCount());
  }
}

TEST_F(MakeTest, AReverseFieldGetsItsIndex) {
  wordsLink.SetReverseField(true);
  Add(1, "red");
  make.Execute();
  EXPECT_EQ(FakeWordsTable::StringOf(*words.FindRow("RED"), "rbReverse"), "DER");
  // The reverse index is added after the other two and is not unique.
  EXPECT_EQ(words.indexes.back(), (rb::WordsIndexDef{"rbReverse", "rbReverse", false}));
}

TEST_F(MakeTest, TransactionsCommitEveryNChanges) {
  wordsLink.SetTransactions(2);
  Add(1, "one two three four five");
  make.Execute();
  EXPECT_EQ(words.transactionsStarted, 3);  // at the start of writing, then after posts 2 and 4
  // Commits follow posts 2 and 4, and a last one closes the transaction holding the fifth word.
  EXPECT_EQ(words.commits, 3);
}

TEST_F(MakeTest, SegmentRangeLimitsTheRun) {
  make.SetSegmentSize(16);
  for (int id = 1; id <= 80; ++id) Add(id, "w" + std::to_string(id));
  // Offsets count from ID 1 in steps of 16, so segments 1 and 2 cover IDs 17 to 48; the records on
  // both sides are left out.
  make.SetLastSegment(2);
  make.SetFirstSegment(1);
  make.SetFirstSegment(3);  // above LastSegment: refused
  EXPECT_EQ(make.FirstSegment(), 1);
  make.Execute();
  std::set<std::string> expected;
  for (int id = 17; id <= 48; ++id) expected.insert("W" + std::to_string(id));
  EXPECT_EQ(WordsWritten(), expected);
  EXPECT_EQ(RecordsOf("W17", 1), std::set<int>{17});
  EXPECT_EQ(RecordsOf("W48", 2), std::set<int>{48});
}

TEST_F(MakeTest, ADescendingKeyIndexIsReadFromItsLowestLocation) {
  inventory.descending = true;
  Add(4, "red");
  Add(9, "red blue");
  Add(2, "blue");
  // In descending order the table starts at ID 9, but bits still count from the lowest ID, 2: RED
  // has bits 2 and 7.
  minId = 2;
  make.Execute();
  EXPECT_EQ(text.GetMinIndex(), 2);
  EXPECT_EQ(text.GetMaxIndex(), 9);
  EXPECT_EQ(RecordsOf("RED"), (std::set<int>{4, 9}));
  EXPECT_EQ(RecordsOf("BLUE"), (std::set<int>{2, 9}));
}

TEST_F(MakeTest, AReadingEngineTakesTheCuttingRulesFromTheIndex) {
  make.SetOmitList({"and"});
  make.SetMinWordLen(2);
  make.SetSegmentSize(32);
  make.SetWordDelims("-^M<<<");
  Add(1, "red");
  make.Execute();

  rbtest::RecordingEngine reader;
  rb::TrbTextDataSetLink readerText;
  readerText.SetDataSet(&inventory);
  rb::TrbWordsDataSetLink readerWords(false);
  // This link reads the same table through its own object, so nothing reaches the new engine
  // except what the table holds.
  readerWords.SetDataSet(&words);
  reader.SetTextLink(&readerText);
  reader.SetWordsLink(&readerWords);
  // Entering the search state reads the Properties row; the reader was given no field names or
  // cutting rules before.
  reader.SetState({TEngineState::esSearch});
  EXPECT_EQ(readerText.FieldNames(), (std::vector<std::string>{"Name", "Notes", "Price"}));
  EXPECT_EQ(readerText.IndexFieldName(), "ID");
  EXPECT_EQ(reader.OmitList(), std::vector<std::string>{"AND"});
  EXPECT_EQ(reader.MinWordLen(), 2);
  EXPECT_EQ(reader.SegmentSize(), 32);
  // The delimiters come back in their written form, with the caret pair intact.
  EXPECT_EQ(reader.WordDelims(), "-^M<<<");
  EXPECT_TRUE(reader.Delimiters().IsDelimiter(0x01));
  EXPECT_TRUE(readerWords.Segmented());
  EXPECT_EQ(reader.RecordSet()->GetCapacity(), 1);
}

TEST_F(MakeTest, OlderPropertiesStreamsAreRead) {
  // Version 200 has a flag after the field list and no word-pair flag; integers and strings may
  // come in their longer forms.
  const Bytes stream = {4,  200, 0, 0, 0, 4,   32,  0, 0, 0, 1, 12, 4, 0, 0, 0, 'N', 'a', 'm', 'e', 0, 9,
                        20, 2,   0, 0, 0, 'I', 'D', 3, 3, 0, 1, 0,  4, 0, 0, 0, 0,   6,   1,   ',', 8};
  rbtest::RecordingEngine reader;
  rb::TrbTextDataSetLink readerText;
  reader.SetTextLink(&readerText);
  // The bytes are passed in directly, so neither a words table nor a data set is needed.
  reader.ReadProperties(stream);
  EXPECT_EQ(readerText.FieldNames(), std::vector<std::string>{"Name"});
  EXPECT_EQ(readerText.IndexFieldName(), "ID");
  EXPECT_EQ(reader.MinWordLen(), 3);
  EXPECT_FALSE(reader.Segmented());
  EXPECT_EQ(reader.WordDelims(), ",");
  EXPECT_FALSE(reader.Ansi());
  EXPECT_FALSE(reader.WordPairs());
}

TEST_F(MakeTest, DataSetInformationKinds) {
  text.Open();
  inventory.SetIndexFieldNames("ID");
  const std::pair<int, std::string> cases[] = {{0, "dbInventory"}, {1, "Inventory"}, {2, "ByID"},
                                               {3, "ID"},          {4, "ID"},        {5, "A"}};
  for (const auto& [kind, expected] : cases) EXPECT_EQ(text.GetDataSetInfo(kind), expected) << kind;
  try {
    // Kinds run from 0 to 5, and the first one past the end is refused with an error code instead
    // of an empty text.
    text.GetDataSetInfo(6);
    FAIL();
  } catch (const rb::EScrivel& e) {
    EXPECT_EQ(e.ErrorCode(), 30480);
  }
}

}  // namespace
