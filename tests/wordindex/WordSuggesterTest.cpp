/*
 * Checks the edit distance by itself, then the suggestions worked out from a folded word map. The
 * fixture builds its suggester on the map once; the tests then fill, change or forget the map and
 * ask again without telling the suggester. It therefore has to notice a changed map by itself.
 * Suggestions are ordered by distance first and by record count second.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "wordindex/EditDistance.h"
#include "wordindex/FoldedWordMap.h"
#include "wordindex/WordSuggester.h"

namespace {

using Words = std::vector<std::string>;

TEST(EditDistance, CountsInsertsDeletesChangesAndSwaps) {
  const struct {
    const char* a;
    const char* b;
    // A distance above the limit comes back as limit + 1: ABCDEF is five deletes from A, but with
    // limit 2 the answer is 3.
    int limit;
    int distance;
  } cases[] = {
      {"COPPER", "COPPER", 2, 0},   {"COPPER", "COPER", 2, 1},  {"COPER", "COPPER", 2, 1},  {"COPPER", "COPPAR", 2, 1},
      {"COPPER", "COPPRE", 2, 1},   {"COPPER", "OCPPER", 2, 1}, {"COPPER", "COOPER", 2, 1}, {"COPPRE", "COOPER", 2, 2},
      {"CAT", "DOG", 2, 3},         {"CAT", "DOG", 5, 3},       {"", "AB", 2, 2},           {"ABCDEF", "A", 2, 3},
      {"ABCDEF", "ABCDEFXY", 2, 2}, {"CA", "ABC", 5, 3},  // a swapped pair is not edited again
  };
  for (const auto& c : cases) EXPECT_EQ(rb::EditDistance(c.a, c.b, c.limit), c.distance) << c.a << " " << c.b;
}

class WordSuggesterTest : public ::testing::Test {
 protected:
  void Load(const std::vector<std::pair<std::string, int32_t>>& words) { map.Assign(words, 20); }

  // Declared before the suggester, which is initialised from it; members are built in the order of
  // their declaration.
  rb::FoldedWordMap map;
  rb::WordSuggester suggester{map};
};

TEST_F(WordSuggesterTest, TyposOfOneAndTwoEditsAndAWordWithoutNeighbours) {
  Load({{"COPPER", 120},
        {"COOPER", 40},
        {"COPPERS", 3},
        {"BRASS", 80},
        {"BRONZE", 60},
        {"PEWTER", 9},
        {"CAT", 50},
        {"CART", 20},
        {"CUT", 70},
        {"MANDOLIN", 5}});
  // COPPERS comes last for "coper" because it is two edits away, the others one. For "cta", CUT
  // has more records than CAT but is two edits away, so it stays out.
  const struct {
    const char* typed;
    Words want;
  } cases[] = {
      {"coper", {"COPPER", "COOPER", "COPPERS"}},   // two one-letter inserts, then one of two
      {"copepr", {"COPPER", "COOPER", "COPPERS"}},  // one swap; then two edits by records
      {"copprr", {"COPPER", "COOPER", "COPPERS"}},
      {"brss", {"BRASS"}},
      {"bronez", {"BRONZE"}},
      {"pweetr", {"PEWTER"}},  // two edits: a letter too many, a swap
      {"mandoline", {"MANDOLIN"}},
      {"cta", {"CAT"}},  // a short word gets one-edit words only
      {"ct", {"CUT", "CAT"}},
      {"xylophone", {}},
      {"copper", {"COOPER", "COPPERS"}},  // the word itself is not offered
  };
  for (const auto& c : cases) EXPECT_EQ(suggester.Suggest(c.typed), c.want) << c.typed;
}

TEST_F(WordSuggesterTest, AtMostThreeOfTheSameDistanceMostRecordsFirst) {
  // All five are one change from MXLL, so only the record counts decide: 7, 5 and 3 are offered, 2
  // and 1 are cut.
  Load({{"MILL", 1}, {"MALL", 7}, {"MOLL", 3}, {"MULL", 5}, {"MELL", 2}});
  EXPECT_EQ(suggester.Suggest("mxll"), (Words{"MALL", "MULL", "MOLL"}));
  EXPECT_EQ(suggester.Suggest("mxll", 1), Words{"MALL"});
}

TEST_F(WordSuggesterTest, WordsAreComparedFoldedAndOfferedAsStored) {
  // The first two rows both fold to CAFE and give a single suggestion, spelled like the row with
  // 10 records.
  Load({{"CAF\xC9", 10},
        {"CAFE", 2},
        {"M\xDCLLER", 4},
        {"STRA\xDF"
         "E",
         6}});
  EXPECT_EQ(suggester.Suggest("cafw"), Words{"CAF\xC9"}) << "one folded word, in its most held spelling";
  // Measured on the folded form: MUELLER is one delete from MULLER.
  EXPECT_EQ(suggester.Suggest("mueller"), Words{"M\xDCLLER"});
  EXPECT_EQ(suggester.Suggest("strase"), Words{"STRA\xDF"
                                               "E"});
}

TEST_F(WordSuggesterTest, LongWordsDifferingBeyondTheirFirstLetters) {
  Load({{"PHOTOGRAPHER", 8}, {"PHOTOGRAPHIC", 3}, {"PHOTOGRAPH", 20}});
  // PHOTOGRAPH has the most records but is three edits away, as is PHOTOGRAPHIC.
  EXPECT_EQ(suggester.Suggest("photograpger"), (Words{"PHOTOGRAPHER"}));
  EXPECT_EQ(suggester.Suggest("potograph"), (Words{"PHOTOGRAPH"}));
  EXPECT_EQ(suggester.Suggest("xxotograph"), (Words{"PHOTOGRAPH"})) << "two changes in the first letters";
}

TEST_F(WordSuggesterTest, WordsTheUpdaterAddsOrRemovesAreFollowed) {
  Load({{"COPPER", 10}});
  EXPECT_EQ(suggester.Suggest("tinn"), Words{});
  map.ChangeRecords("TIN", 1);
  EXPECT_EQ(suggester.Suggest("tinn"), Words{"TIN"});
  // The second argument is added to the word's count: 10 - 10 leaves no record, so the word is no
  // longer offered.
  map.ChangeRecords("COPPER", -10);
  EXPECT_EQ(suggester.Suggest("coper"), Words{});
  map.ChangeRecords("COPPER", 1);
  EXPECT_EQ(suggester.Suggest("coper"), Words{"COPPER"}) << "a word that comes back";
  for (int i = 0; i < 5000; ++i) map.ChangeRecords(std::string("W").append(std::to_string(i)).append("X"), 1);
  // W432X is also one edit away with one record, so this fixes which of two equals comes first.
  EXPECT_EQ(suggester.Suggest("w4321", 1), (Words{"W4321X"})) << "after the joined words were merged";
}

TEST_F(WordSuggesterTest, NothingBeforeTheMapIsRead) {
  EXPECT_EQ(suggester.Suggest("coper"), Words{});
  Load({{"COPPER", 1}});
  EXPECT_EQ(suggester.Suggest("coper"), Words{"COPPER"});
  map.Forget();
  EXPECT_EQ(suggester.Suggest("coper"), Words{});
  // COPPER would be one edit away too, so anything left from the earlier reading would show up
  // here.
  Load({{"CAPER", 1}});
  EXPECT_EQ(suggester.Suggest("coper"), Words{"CAPER"}) << "filed afresh for the new reading";
}

}  // namespace
