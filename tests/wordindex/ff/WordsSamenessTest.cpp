// The Words rows a make writes, pinned byte for byte: a set of generated inventories (segmented
// ones, very common words, words in one record only, sparse and shuffled record numbers, omit
// words, an empty inventory) and the digest of every row their make writes, taken in word order.
// The digests were taken from the make as it stood before its build changed design, so any
// difference in words, counts, like keys, stored record sets or the Properties row shows here.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "engine/client/TffTable.h"
#include "tests/support/LocalDatabase.h"
#include "wordindex/ff/InventoryWordIndex.h"

namespace {

struct Case {
  const char* name;
  uint32_t seed;
  int records;
  int vocabulary;
  int maxIdGap = 1;  // record numbers advance by 1 .. maxIdGap
  bool shuffled = false;
  int segmentSize = 0;  // 0: not segmented
  int firstSegment = 0;
  int lastSegment = 32767;
  int counterLimit = 0;
  std::vector<std::string> omitWords = {};
  int minWordLen = 1;
  bool wordPairs = false;
  // What the make wrote: rows (with the Properties row) and the digest of all of them.
  int rows = 0;
  uint64_t digest = 0;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

// Draws from mt19937's raw output only, whose sequence the standard fixes, so the inventories
// are the same with every standard library.
class Draw {
 public:
  explicit Draw(uint32_t seed) : random_(seed) {}
  uint32_t Below(uint32_t n) { return n == 0 ? 0 : static_cast<uint32_t>(random_() % n); }
  bool OneIn(uint32_t n) { return Below(n) == 0; }

 private:
  std::mt19937 random_;
};

std::vector<std::string> Vocabulary(Draw& draw, int size) {
  static const char kLetters[] =
      "abcdefghijklmnopqrstuvwxyz\xE9\xE8\xE7\xF6"
      "0123456789";
  std::vector<std::string> words;
  for (int i = 0; i < size; ++i) {
    // Mostly short words; some longer than the 20 characters a row holds.
    const uint32_t length = draw.OneIn(40) ? 21 + draw.Below(10) : 1 + draw.Below(11);
    std::string word;
    for (uint32_t k = 0; k < length; ++k) {
      const uint32_t pick = draw.OneIn(12) ? draw.Below(sizeof kLetters - 1) : draw.Below(26);
      char c = kLetters[pick];
      if (draw.OneIn(6) && c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
      word += c;
    }
    words.push_back(word);
  }
  return words;
}

// A run of words drawn with a steep spread: low ranks (very common words) come up most.
std::string Text(Draw& draw, const std::vector<std::string>& words, int count) {
  static const char* kGaps[] = {" ", " ", " ", ", ", ". ", "\r\n", " - ", "'"};
  std::string text;
  for (int i = 0; i < count; ++i) {
    text += words[draw.Below(draw.Below(static_cast<uint32_t>(words.size())) + 1)];
    text += kGaps[draw.Below(8)];
  }
  return text;
}

uint64_t Mix(uint64_t digest, const std::string& bytes) {
  // FNV-1a over the length and then the bytes, so field boundaries count.
  auto step = [&](uint8_t byte) {
    digest ^= byte;
    digest *= 1099511628211ull;
  };
  for (int shift = 0; shift < 32; shift += 8) step(static_cast<uint8_t>(bytes.size() >> shift));
  for (char c : bytes) step(static_cast<uint8_t>(c));
  return digest;
}

class WordsSamenessTest : public ::testing::TestWithParam<Case> {
 protected:
  WordsSamenessTest() {
    for (ff::TffTable* table : {static_cast<ff::TffTable*>(&inventory), &words, &match, &reader}) db.Attach(*table);
    inventory.SetTableName("Inventory");
    words.SetTableName("Words");
    match.SetTableName("Match");
    reader.SetTableName("Words");
    inventory.FieldDefs() = {{"ID", ff::ftInteger, 0, true, 0},
                             {"Name", ff::ftString, 120, false, 0},
                             {"Notes", ff::ftMemo, 0, false, 0},
                             {"Price", ff::ftCurrency, 0, false, 0},
                             {"Kind", ff::ftString, 20, false, 0}};
    inventory.IndexDefs() = {{"ByID", "ID", ff::ixUnique}};
    inventory.CreateTable();
    inventory.Open();
    inventory.SetUpdatesEnabled(false);
  }

  void Fill(const Case& c) {
    Draw draw(c.seed);
    const std::vector<std::string> vocabulary = Vocabulary(draw, c.vocabulary);
    static const char* kKinds[] = {"Toys", "Books", "Tools", "Coins", "Stamps"};
    std::vector<int> ids;
    int id = 1 + static_cast<int>(draw.Below(5));
    for (int i = 0; i < c.records; ++i) {
      ids.push_back(id);
      id += 1 + static_cast<int>(draw.Below(static_cast<uint32_t>(c.maxIdGap)));
    }
    if (c.shuffled)
      for (size_t i = ids.size(); i > 1; --i) std::swap(ids[i - 1], ids[draw.Below(static_cast<uint32_t>(i))]);
    db.database.StartTransaction();
    for (int recordId : ids) {
      inventory.Append();
      inventory.FieldByName("ID").SetAsInteger(recordId);
      // Every record has a word of its own, so some words stand in one record only.
      inventory.FieldByName("Name").SetAsString(Text(draw, vocabulary, 1 + static_cast<int>(draw.Below(3))) + " n" +
                                                std::to_string(recordId));
      if (!draw.OneIn(4))
        inventory.FieldByName("Notes").SetAsString(Text(draw, vocabulary, static_cast<int>(draw.Below(60))));
      if (draw.OneIn(3)) inventory.FieldByName("Price").SetAsCurrency(static_cast<double>(draw.Below(100000)) / 100);
      inventory.FieldByName("Kind").SetAsString(kKinds[draw.Below(5)]);
      inventory.Post();
    }
    db.database.Commit();
  }

  void Make(const Case& c) {
    rb::TrbMake& make = index.rbMake1;
    make.SetSegmentSize(c.segmentSize);
    make.SetLastSegment(32767);
    make.SetFirstSegment(c.firstSegment);
    make.SetLastSegment(c.lastSegment);
    make.SetCounterLimit(c.counterLimit);
    make.SetOmitList(c.omitWords);
    make.SetMinWordLen(c.minWordLen);
    make.SetWordPairs(c.wordPairs);
    index.Make({"Name", "Notes", "Price", "Kind"});
  }

  // Every row in word order: its fields as they are stored, one after another.
  std::pair<int, uint64_t> Rows() {
    reader.SetIndexName("rbWord");
    reader.Open();
    const bool segmented = reader.FindField("rbSegment") != nullptr;
    int rows = 0;
    uint64_t digest = 14695981039346656037ull;
    for (reader.First(); !reader.Eof(); reader.Next()) {
      ++rows;
      digest = Mix(digest, reader.FieldByName("rbWord").AsString());
      if (segmented) digest = Mix(digest, std::to_string(reader.FieldByName("rbSegment").AsInteger()));
      digest = Mix(digest, std::to_string(reader.FieldByName("rbCount").AsInteger()));
      digest = Mix(digest, reader.FieldByName("rbLike").AsString());
      digest = Mix(digest, std::to_string(reader.FieldByName("rbSize").AsInteger()));
      ff::TField& blob = reader.FieldByName("rbBlob");
      digest = Mix(digest, blob.IsNull() ? std::string("null")
                                         : reader.CreateBlobStream(blob, ff::TBlobStreamMode::bmRead)->ReadAll());
    }
    reader.Close();
    return {rows, digest};
  }

  testsupport::LocalDatabase db{"Same"};
  rb::TrbffTable inventory;
  ff::TffTable words;
  ff::TffTable match;
  ff::TffTable reader;
  rb::InventoryWordIndex index{db.database, inventory, words, match};
};

TEST_P(WordsSamenessTest, RowsAreWhatTheMakeAlwaysWrote) {
  const Case& c = GetParam();
  Fill(c);
  Make(c);
  const auto [rows, digest] = Rows();
  EXPECT_EQ(rows, c.rows);
  EXPECT_EQ(digest, c.digest) << "0x" << std::hex << digest;
}

TEST_P(WordsSamenessTest, RowsAreTheSameWhenTheBuildGoesThroughRuns) {
  const Case& c = GetParam();
  // 100 KB: the words go to a run every few records, and the runs are combined before the merge.
  index.rbCache1.Params().push_back("MakeMemory=100");
  Fill(c);
  Make(c);
  const auto [rows, digest] = Rows();
  EXPECT_EQ(rows, c.rows);
  EXPECT_EQ(digest, c.digest) << "0x" << std::hex << digest;
}

const Case kCases[] = {
    {.name = "Empty", .seed = 1, .records = 0, .vocabulary = 10, .rows = 1, .digest = 0x28930686b0ab7366ull},
    {.name = "OneRecord", .seed = 2, .records = 1, .vocabulary = 40, .rows = 17, .digest = 0x6bb6a14da7fca990ull},
    {.name = "SmallCommonWords",
     .seed = 3,
     .records = 200,
     .vocabulary = 60,
     .rows = 326,
     .digest = 0xdba32ea9c19dc0dbull},
    {.name = "Medium", .seed = 4, .records = 3000, .vocabulary = 2500, .rows = 6160, .digest = 0x875a637cbf73303ull},
    {.name = "SparseRecordNumbers",
     .seed = 5,
     .records = 700,
     .vocabulary = 400,
     .maxIdGap = 400,
     .rows = 1327,
     .digest = 0xe993d6fe6abd51eeull},
    {.name = "Shuffled",
     .seed = 6,
     .records = 900,
     .vocabulary = 700,
     .maxIdGap = 3,
     .shuffled = true,
     .rows = 1847,
     .digest = 0x5a3966af7fc95002ull},
    {.name = "Segments",
     .seed = 7,
     .records = 800,
     .vocabulary = 300,
     .maxIdGap = 2,
     .segmentSize = 100,
     .rows = 3822,
     .digest = 0x944229be58b17fe8ull},
    {.name = "SegmentRange",
     .seed = 8,
     .records = 600,
     .vocabulary = 200,
     .segmentSize = 64,
     .firstSegment = 2,
     .lastSegment = 5,
     .rows = 1043,
     .digest = 0xc082db7a8d5641cfull},
    {.name = "CounterLimit",
     .seed = 9,
     .records = 400,
     .vocabulary = 300,
     .counterLimit = 150,
     .rows = 468,
     .digest = 0x5152fcedd94ee58full},
    {.name = "OmitWordsAndPairs",
     .seed = 10,
     .records = 300,
     .vocabulary = 150,
     .omitWords = {"toys", "BOOKS", "n7"},
     .minWordLen = 2,
     .wordPairs = true,
     .rows = 4612,
     .digest = 0x1c7573455cf90759ull},
};

INSTANTIATE_TEST_SUITE_P(Inventories, WordsSamenessTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
