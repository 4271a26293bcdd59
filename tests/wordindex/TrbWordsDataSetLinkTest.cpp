/*
 * Checks how a words link maps index entries to table rows, against an in-memory table. A make
 * link decides the column layout and the table is created from its FieldDefs, while a reading link
 * takes the layout from the table when it opens. Row tests then insert a word, let SaveData spread
 * a compressed block over the columns, post, and read it back through GotoWord and ReadData. The
 * last test drives the same link from an engine that flushes its cache. Failures are compared by
 * numeric error code, where 0 means that nothing was thrown.
 */
#include <gtest/gtest.h>

#include "BitsHelpers.h"
#include "ErrorCode.h"
#include "FakeTables.h"
#include "wordindex/EScrivel.h"
#include "wordindex/TrbCache.h"
#include "wordindex/TrbEngine.h"
#include "wordindex/TrbWordsDataSetLink.h"

namespace {

using rb::WordsFieldDef;
using rb::WordsFieldType;

// Optional columns appear when their setting is on, and at a fixed place: rbSegment and rbReverse
// after rbWord, rbBytes just before rbBlob. A like size of 0 removes rbLike altogether, and
// rbReverse takes its width from the word field size, here 30.
TEST(TrbWordsDataSetLink, FieldLayoutFollowsTheSettings) {
  rb::TrbWordsDataSetLink plain(true);
  EXPECT_EQ(plain.FieldDefs(), (std::vector<WordsFieldDef>{{"rbWord", WordsFieldType::wfString, 20, true},
                                                           {"rbCount", WordsFieldType::wfInteger, 0, false},
                                                           {"rbLike", WordsFieldType::wfString, 5, false},
                                                           {"rbSize", WordsFieldType::wfInteger, 0, false},
                                                           {"rbBlob", WordsFieldType::wfBlob, 0, false}}));
  rb::TrbWordsDataSetLink full(true);
  full.SetSegmented(true);
  full.SetReverseField(true);
  full.SetWordFieldSize(30);
  full.SetLikeFieldSize(0);
  full.SetBytesFieldSize(100);
  EXPECT_EQ(full.FieldDefs(), (std::vector<WordsFieldDef>{{"rbWord", WordsFieldType::wfString, 30, true},
                                                          {"rbSegment", WordsFieldType::wfSmallInt, 0, true},
                                                          {"rbReverse", WordsFieldType::wfString, 30, false},
                                                          {"rbCount", WordsFieldType::wfInteger, 0, false},
                                                          {"rbSize", WordsFieldType::wfInteger, 0, false},
                                                          {"rbBytes", WordsFieldType::wfBytes, 100, false},
                                                          {"rbBlob", WordsFieldType::wfBlob, 0, false}}));
}

TEST(TrbWordsDataSetLink, FieldSizeRulesAndCapabilities) {
  rb::TrbWordsDataSetLink link(true);
  struct Case {
    std::function<void()> set;
    std::function<int()> get;
    int expected;
  };
  // The cases share one link, so their order matters. A size out of range is ignored without an
  // error and the former value stays: 4 and 41 leave the word size at 20, while 40 is taken.
  // Setting the bytes size to 24 also resets the blob size from 500 to 0, which shows only because
  // the 500 was set just before.
  const Case cases[] = {
      {[&] { link.SetWordFieldSize(4); }, [&] { return link.WordFieldSize(); }, 20},
      {[&] { link.SetWordFieldSize(41); }, [&] { return link.WordFieldSize(); }, 20},
      {[&] { link.SetWordFieldSize(40); }, [&] { return link.WordFieldSize(); }, 40},
      {[&] { link.SetLikeFieldSize(41); }, [&] { return link.LikeFieldSize(); }, 5},
      {[&] { link.SetBytesFieldSize(23); }, [&] { return link.BytesFieldSize(); }, 0},
      {[&] { link.SetBytesFieldSize(1025); }, [&] { return link.BytesFieldSize(); }, 0},
      {[&] { link.SetBlobFieldSize(500); }, [&] { return link.BlobFieldSize(); }, 500},
      {[&] { link.SetBytesFieldSize(24); }, [&] { return link.BlobFieldSize(); }, 0},
      {[&] { link.SetBytesFieldSize(24); }, [&] { return link.BytesFieldSize(); }, 24},
  };
  for (const Case& c : cases) {
    c.set();
    EXPECT_EQ(c.get(), c.expected);
  }
  EXPECT_EQ(rbtest::ErrorCodeOf([&] { link.SetCharFieldSize(64); }), 30471);
  // A reading link refuses a bytes size with an error but ignores a word size silently, so a
  // caller cannot rely on an exception to learn that a size was not taken. Transactions may be set
  // on either kind of use, reading included.
  rb::TrbWordsDataSetLink reading(false);
  EXPECT_EQ(rbtest::ErrorCodeOf([&] { reading.SetBytesFieldSize(64); }), 30471);
  EXPECT_EQ(rbtest::ErrorCodeOf([&] { reading.SetTransactions(10); }), 0);
  reading.SetWordFieldSize(30);
  EXPECT_EQ(reading.WordFieldSize(), 20) << "only a make link sets sizes";
}

// An open table with a 24-byte rbBytes column, so that stored blocks are split between rbBytes and
// rbBlob. The bytes size has to be set before CreateTable, because the columns come from FieldDefs
// at that moment. The table is declared before the link that points to it and therefore outlives
// it.
class WordsRowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    link.SetDataSet(&table);
    link.SetBytesFieldSize(24);
    table.CreateTable(link.FieldDefs());
    table.Open();
  }
  rbtest::FakeWordsTable table;
  rb::TrbWordsDataSetLink link{true};
};

TEST_F(WordsRowTest, StoredRecordSetRoundTripsThroughARow) {
  // The first 4 bytes of a block are not stored, the next 24 go to rbBytes and the rest to rbBlob,
  // while rbSize counts both stored parts. A block of 40 bytes would give rbSize 36, with 24 bytes
  // in rbBytes and 12 in rbBlob. The bits are scattered widely because the block must reach past
  // byte 28 for the split to be tested.
  const rb::TtaBits bits = rbtest::MakeBits(5000, {3, 700, 701, 4000, 4999});
  const std::vector<uint8_t> block = rbtest::CompressedBlock(bits);
  link.Insert();
  link.SetWord("RED");
  link.SetLike("RE300");
  link.SaveData(block.data());
  link.Post();
  const auto& row = table.rows.back();
  EXPECT_EQ(rbtest::FakeWordsTable::IntOf(row, "rbCount"), 5);
  EXPECT_EQ(rbtest::FakeWordsTable::IntOf(row, "rbSize"), static_cast<int>(block.size()) - 4);
  EXPECT_EQ(rbtest::FakeWordsTable::BytesOf(row, "rbBytes"),
            std::vector<uint8_t>(block.begin() + 4, block.begin() + 28));
  EXPECT_EQ(rbtest::FakeWordsTable::BytesOf(row, "rbBlob"), std::vector<uint8_t>(block.begin() + 28, block.end()));

  ASSERT_TRUE(link.GotoWord("RED", 0));
  std::vector<uint8_t> buffer(bits.ByteCount() + 24);
  const int size = link.ReadData(buffer.data(), buffer.size());
  EXPECT_EQ(size, static_cast<int>(block.size()));
  // The comparison starts at byte 4, since the leading bytes never went into the row and need not
  // come back the same.
  EXPECT_EQ(std::vector<uint8_t>(buffer.begin() + 4, buffer.begin() + size),
            std::vector<uint8_t>(block.begin() + 4, block.end()));

  // One byte less than the block needs must raise an error instead of writing past the buffer.
  std::vector<uint8_t> small(static_cast<size_t>(size) - 1);
  EXPECT_EQ(rbtest::ErrorCodeOf([&] { link.ReadData(small.data(), small.size()); }), 30470);
}

TEST_F(WordsRowTest, RowWhoseBlockDisagreesWithItsSizeIsRefused) {
  const std::vector<uint8_t> block = rbtest::CompressedBlock(rbtest::MakeBits(100, {1, 2, 3, 4, 90}));
  link.Insert();
  link.SetWord("RED");
  link.SaveData(block.data());
  // Both columns are altered after SaveData has filled them and before Post stores them. They
  // still agree with each other: a 40-byte block would have rbSize 34, which is 24 bytes plus a
  // blob cut from 12 to 10. The mismatch therefore shows only against the contents of the block
  // itself.
  table.SetInteger("rbSize", static_cast<int>(block.size()) - 6);
  table.SetBlob("rbBlob", std::vector<uint8_t>(block.begin() + 28, block.end() - 2));
  link.Post();
  ASSERT_TRUE(link.GotoWord("RED", 0));
  std::vector<uint8_t> buffer(200);
  EXPECT_EQ(rbtest::ErrorCodeOf([&] { link.ReadData(buffer.data(), buffer.size()); }), 30477);
}

TEST_F(WordsRowTest, PropertiesRowIsFoundEditedAndSkipped) {
  // Reading properties from a table that has no such row is an error, not an empty result.
  EXPECT_EQ(rbtest::ErrorCodeOf([&] { link.ReadProperties(); }), 30495);
  link.SaveProperties({1, 2, 3});
  link.SaveProperties({4, 5});
  ASSERT_EQ(table.rows.size(), 1u) << "the second save edits the row";
  EXPECT_EQ(rbtest::FakeWordsTable::StringOf(table.rows[0], "rbWord"), "\x7F\x7FProperties\x7F\x7F");
  // A zero rbSize tells this row from word rows, whose size counts the stored bytes of their
  // block.
  EXPECT_EQ(rbtest::FakeWordsTable::IntOf(table.rows[0], "rbSize"), 0);
  EXPECT_EQ(link.ReadProperties(), (std::vector<uint8_t>{4, 5}));

  const std::vector<uint8_t> block = rbtest::CompressedBlock(rbtest::MakeBits(10, {1}));
  link.Insert();
  link.SetWord("ZEBRA");
  link.SaveData(block.data());
  link.Post();
  link.First();
  EXPECT_EQ(link.GetWord(), "ZEBRA") << "First skips the Properties row";
}

// Opening derives the settings from the columns present: the width of rbWord gives the longest
// word, 12, and a missing rbLike reads as size 0. Ordering by a column the table lacks is refused,
// with separate codes for rbLike and rbReverse.
TEST(TrbWordsDataSetLink, AReadingLinkTakesItsLayoutFromTheTable) {
  rbtest::FakeWordsTable table;
  rb::TrbWordsDataSetLink make(true);
  make.SetSegmented(true);
  make.SetWordFieldSize(12);
  make.SetLikeFieldSize(0);
  table.CreateTable(make.FieldDefs());
  rb::TrbWordsDataSetLink reading(false);
  reading.SetDataSet(&table);
  reading.Open();
  EXPECT_EQ(reading.MaxWordLen(), 12);
  EXPECT_EQ(reading.LikeFieldSize(), 0);
  EXPECT_TRUE(reading.Segmented());
  EXPECT_EQ(rbtest::ErrorCodeOf([&] { reading.SetOrder(rb::TWordsOrder::woLike); }), 30483);
  EXPECT_EQ(rbtest::ErrorCodeOf([&] { reading.SetOrder(rb::TWordsOrder::woReverse); }), 30502);
}

}  // namespace

namespace {

// Write-back of cached record sets that a search or update changed.
TEST_F(WordsRowTest, FlushWritesModifiedBlocksAsRowsAndEmptiesTheCache) {
  // Stubs for the two overrides let the flush run without a real make or update behind it.
  class FlushingEngine : public rb::TrbEngine {
   public:
    void HandleWord(const std::string&) override {}
    void WriteProperties() override {}
  } engine;
  rb::TrbCache cache;
  engine.SetCache(&cache);
  engine.SetWordsLink(&link);
  engine.RecordSet()->SetCapacity(200);
  link.SaveProperties(engine.BuildProperties());  // an update reads the index's properties first
  engine.SetState({rb::TEngineState::esUpdate});
  // Puts a word's record set straight into the cache. The first ControlBit gets no source block
  // and so starts a new one; later calls read and write that same block to add the remaining bits.
  auto put = [&](const std::string& word, std::vector<int> bits, bool modified) {
    rb::TrbRetrieval r = cache.Retrieve(word, true, cache.Counter());
    engine.RecordSet()->ControlBit(nullptr, r.newBlock, true, bits.front());
    for (size_t i = 1; i < bits.size(); ++i) engine.RecordSet()->ControlBit(r.newBlock, r.newBlock, true, bits[i]);
    // A negated use stamp marks the block as changed. GREEN keeps its positive stamp, so the flush
    // drops it without writing a row.
    if (modified) rb::block::Put(r.newBlock, rb::block::kUseStamp, -rb::block::Get(r.newBlock, rb::block::kUseStamp));
  };
  link.Insert();  // an existing row of RED that the flush edits
  link.SetWord("RED");
  link.SaveData(rbtest::CompressedBlock(rbtest::MakeBits(199, {1})).data());
  link.Post();
  put("RED", {1, 150}, true);
  put("BLUE", {7}, true);
  put("GREEN", {9}, false);
  engine.FlushCache();
  EXPECT_EQ(cache.GetCount(), 0);
  // The three rows are Properties, RED and BLUE. RED's count goes from 1 to 2, which proves that
  // the existing row was rewritten.
  ASSERT_EQ(table.rows.size(), 3u) << "RED edited, BLUE inserted, GREEN unchanged and not written";
  EXPECT_EQ(rbtest::FakeWordsTable::IntOf(*table.FindRow("RED"), "rbCount"), 2);
  EXPECT_EQ(rbtest::FakeWordsTable::IntOf(*table.FindRow("BLUE"), "rbCount"), 1);
  // The test never sets a like code for BLUE, so the flush must have derived it from the word.
  EXPECT_EQ(rbtest::FakeWordsTable::StringOf(*table.FindRow("BLUE"), "rbLike"), "BL000");
}

}  // namespace
