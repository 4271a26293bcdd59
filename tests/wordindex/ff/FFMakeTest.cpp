// The make over real tables: the Words table it creates, the rows it writes and reads back.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "InventoryFixture.h"
#include "wordindex/BlockCompression.h"
#include "wordindex/TrbCache.h"
#include "wordindex/TrbMake.h"
#include "wordindex/ff/TrbFFLinks.h"

namespace {

// Joins the make's objects by hand: textLink stands for the inventory, wordsLink for the Words
// table, and the make reaches both through them. The tables belong to the base class, so they are
// built before the links that point at them and destroyed after them.
class FFMakeTest : public rbtest::InventoryFixture {
 protected:
  FFMakeTest() {
    cache.SetAltMemMgr(true);
    cache.SetMemoryLimit(1000);
    textLink.SetFfTable(&inventory);
    wordsLink.SetFfTable(&words);
    make.SetCache(&cache);
    make.SetTextLink(&textLink);
    make.SetWordsLink(&wordsLink);
  }

  // Price is not among the default fields, so a test that wants money indexed has to name it. The
  // ID field supplies the record numbers.
  void Make(std::vector<std::string> fields = {"Name", "Notes", "Kind"}) {
    textLink.SetFieldNames(std::move(fields));
    textLink.SetIndexFieldName("ID");
    make.Execute();
  }

  // Every word row of the Words table with the IDs its record set holds.
  std::map<std::string, std::set<int>> Index() {
    // Reads the table back through the link the make wrote with. Each row's block is unpacked into
    // a bit set in which bit n stands for the ID minId + n: with a lowest ID of 1, bits 0 and 2
    // mean records 1 and 3. The Properties row does not turn up in this loop.
    std::map<std::string, std::set<int>> index;
    const int minId = textLink.GetMinIndex();
    std::vector<uint8_t> buffer(1 << 16);
    for (wordsLink.First(); !wordsLink.Eof(); wordsLink.Next()) {
      const int size = wordsLink.ReadData(buffer.data(), buffer.size());
      rb::TtaBits bits(1 << 12);
      rb::DecompressBlock(bits, buffer.data(), static_cast<size_t>(size));
      // The entry is created even if no bit is set, so a row without records would still appear in
      // the result and fail a comparison.
      std::set<int>& ids = index[wordsLink.GetWord()];
      for (int n = bits.NextSet(0); n >= 0; n = bits.NextSet(n + 1)) ids.insert(minId + n);
      // rbCount is stored apart from the bits, so it has to agree with the number of IDs unpacked.
      EXPECT_EQ(wordsLink.GetWordCount(), static_cast<int>(ids.size())) << wordsLink.GetWord();
    }
    return index;
  }

  rb::TrbCache cache;
  rb::TrbMakeTextFFLink textLink;
  rb::TrbMakeWordsFFLink wordsLink;
  rb::TrbMake make;
};

TEST_F(FFMakeTest, CreatesTheWordsTableWithItsLayoutAndIndexes) {
  Add("red car");
  Make();
  ASSERT_TRUE(words.Active());
  std::vector<std::tuple<std::string, ff::TFieldType, int>> fields;
  for (int i = 0; i < words.FieldCount(); ++i)
    fields.emplace_back(words.Fields(i).FieldName(), words.Fields(i).DataType(), words.Fields(i).Size());
  const std::vector<std::tuple<std::string, ff::TFieldType, int>> expected = {{"rbWord", ff::ftString, 20},
                                                                              {"rbCount", ff::ftInteger, 0},
                                                                              {"rbLike", ff::ftString, 5},
                                                                              {"rbSize", ff::ftInteger, 0},
                                                                              {"rbBlob", ff::ftBlob, 0}};
  EXPECT_EQ(fields, expected);
  const ff::TffDataDictionary& dictionary = *words.Dictionary();
  // One row per word: the index refuses a second row with the same rbWord.
  const ff::TffIndexDescriptor& byWord = dictionary.Index(dictionary.GetIndexFromName("rbWord"));
  EXPECT_FALSE(byWord.allowDuplicates);
  EXPECT_EQ(byWord.fields, std::vector<int32_t>{dictionary.GetFieldFromName("rbWord")});
  // Several words may share an rbLike value, so duplicates are allowed; rbWord as the second field
  // orders the words within one value.
  const ff::TffIndexDescriptor& byLike = dictionary.Index(dictionary.GetIndexFromName("rbLike"));
  EXPECT_TRUE(byLike.allowDuplicates);
  EXPECT_EQ(byLike.fields,
            (std::vector<int32_t>{dictionary.GetFieldFromName("rbLike"), dictionary.GetFieldFromName("rbWord")}));
  EXPECT_EQ(words.IndexName(), "rbWord");
}

TEST_F(FFMakeTest, IndexesEveryRecordsWordsOncePerRecord) {
  // "red" stands three times in this record, yet the record counts once for the word. The price is
  // given but not indexed, so the 12 and 50 expected below come from the third record's name
  // alone.
  const int a = Add("Red car", "a red, red\r\nwagon", 12.5, "Toys");
  const int b = Add("Blue car", std::nullopt, std::nullopt, "toys");
  // In a text field the point and the apostrophe both part words, giving 12, 50, DON and T.
  const int c = Add("12.50 don't");
  Make();
  const std::map<std::string, std::set<int>> expected = {{"12", {c}},      {"50", {c}},   {"A", {a}},   {"BLUE", {b}},
                                                         {"CAR", {a, b}},  {"DON", {c}},  {"RED", {a}}, {"T", {c}},
                                                         {"TOYS", {a, b}}, {"WAGON", {a}}};
  EXPECT_EQ(Index(), expected);
}

// The value 12.5 is indexed as 12.50 and is not parted at the point, unlike the same text in a
// string field.
TEST_F(FFMakeTest, AMoneyFieldIsOneWordWithItsTwoDecimals) {
  const int a = Add("thing", std::nullopt, 12.5);
  Make({"Name", "Price"});
  const auto index = Index();
  ASSERT_TRUE(index.count("12.50"));
  EXPECT_EQ(index.at("12.50"), std::set<int>{a});
  EXPECT_FALSE(index.count("12"));
}

TEST_F(FFMakeTest, AnEmptyInventoryGivesOnlyThePropertiesRowWithItsIndexes) {
  Make();
  EXPECT_TRUE(Index().empty());
  // Locate also moves the table to the Properties row, so the rbSize read next is that row's.
  EXPECT_TRUE(words.Locate("rbWord", {wordsLink.PropertiesWord()}));
  EXPECT_EQ(words.FieldByName("rbSize").AsInteger(), 0);
  EXPECT_GE(words.Dictionary()->GetIndexFromName("rbLike"), 0);
}

// Compares the stored stream byte for byte, so a changed field order or setting shows up here. The
// expected piece with zero bytes is built with its length, since a plain literal would end at the
// first zero.
TEST_F(FFMakeTest, ThePropertiesRowHoldsTheStreamOfTheIndexedFields) {
  Add("x");
  Make({"Name", "Kind"});
  ASSERT_TRUE(words.Locate("rbWord", {wordsLink.PropertiesWord()}));
  const std::string stream =
      words.CreateBlobStream(words.FieldByName("rbBlob"), ff::TBlobStreamMode::bmRead)->ReadAll();
  std::string expected = "\x03\x48\x08\x02\x20\x01";
  expected += std::string("\x06\x04Name\x06\x04Kind", 12);
  expected += std::string("\x00\x06\x02ID\x02\x01\x01\x00\x02\x00\x06\x28", 13);
  expected += " ,.;:?![]{}()<>/+-*=\\|_&#%$@^^~`\"'^M^J^I";
  expected += "\x09\x08";
  EXPECT_EQ(stream, expected);
}

TEST_F(FFMakeTest, AMakeReplacesTheIndexItFinds) {
  // RED must vanish with the second make: the expected map holds GREEN alone, so a row kept from
  // the first make would fail the comparison.
  const int a = Add("red");
  Make();
  ASSERT_TRUE(GotoRecord(a));
  inventory.Edit();
  inventory.FieldByName("Name").SetAsString("green");
  inventory.Post();
  Make();
  EXPECT_EQ(Index(), (std::map<std::string, std::set<int>>{{"GREEN", {a}}}));
}

TEST_F(FFMakeTest, AnAbortedMakeLeavesTheTableWithoutItsIndexes) {
  for (int i = 0; i < 5; ++i) Add("word" + std::to_string(i));
  // Aborts at the first word offered. Returning true accepts that word, so it is the abort and not
  // a refusal that ends the make.
  make.OnAcceptWord = [](rb::TrbEngine& engine, const std::string&) {
    engine.Abort();
    return true;
  };
  Make();
  words.Open();
  // A negative number means the dictionary has no index of that name.
  EXPECT_LT(words.Dictionary()->GetIndexFromName("rbWord"), 0);
  EXPECT_LT(words.Dictionary()->GetIndexFromName("rbLike"), 0);
}

TEST_F(FFMakeTest, TheInventoryKeepsItsPlaceAndIndexThroughAMake) {
  Add("one");
  const int b = Add("two");
  Add("three");
  ASSERT_TRUE(GotoRecord(b));
  // The make walks the table by its own needs; both the empty index name and the current record
  // must be back afterwards.
  inventory.SetIndexName("");
  Make();
  EXPECT_EQ(inventory.IndexName(), "");
  EXPECT_EQ(inventory.FieldByName("ID").AsInteger(), b);
}

}  // namespace
