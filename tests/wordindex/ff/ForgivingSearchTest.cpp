// Forgiving searches on a real inventory: the folded word map and the suggestions follow every
// post and delete, and a count worked out while typing notices a record saved meanwhile.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "WordIndexFixture.h"
#include "wordindex/TypingCount.h"

namespace {

using Ids = std::vector<int>;
using Words = std::vector<std::string>;

class ForgivingSearchTest : public rbtest::WordIndexFixture {
 protected:
  void Rename(int id, const std::string& name) {
    // A failed ASSERT here leaves only this helper; the test that called it goes on.
    ASSERT_TRUE(GotoRecord(id));
    inventory.Edit();
    inventory.FieldByName("Name").SetAsString(name);
    inventory.Post();
  }
};

TEST_F(ForgivingSearchTest, TheUpdaterKeepsTheWordMapAndSuggestionsCurrent) {
  Add("first");
  const int copper = Add("copper pot");
  Make();
  EXPECT_EQ(Find("pot"), Ids{copper});  // the map is read here
  ASSERT_TRUE(index.wordMap.Loaded());

  const int creme = Add("Cr\xE8me jug");
  EXPECT_EQ(Find("creme"), Ids{creme}) << "an added word is found folded";
  // CRME is one insert from the folded CREME, and the suggestion keeps the accent of the stored
  // word.
  EXPECT_EQ(index.Suggest("crme"), Words{"CR\xC8ME"});

  Rename(creme,
         "Br\xFBl\xE9"
         "e jug");
  EXPECT_EQ(Find("creme"), Ids{});
  EXPECT_EQ(Find("brulee"), Ids{creme}) << "an edit's new word is found folded";
  EXPECT_EQ(index.Suggest("crme"), Words{}) << "a word no record holds is offered no more";
  EXPECT_EQ(index.Suggest("brulle"), Words{"BR\xDBL\xC9"
                                           "E"});
  EXPECT_EQ(Find("jug"), Ids{creme}) << "a word kept by the edit stays";

  const int second = Add("copper kettle");
  // The map counts records per word: two hold COPPER now, and deleting one below leaves the word
  // in place with a count of 1.
  EXPECT_EQ(index.wordMap.At(*index.wordMap.Find("COPPER")).records, 2);
  ASSERT_TRUE(GotoRecord(second));
  inventory.Delete();
  EXPECT_EQ(index.wordMap.At(*index.wordMap.Find("COPPER")).records, 1);
  EXPECT_FALSE(index.wordMap.Find("KETTLE")) << "a deleted record's only word leaves the map";
  EXPECT_EQ(index.Suggest("kettel"), Words{});
  EXPECT_EQ(index.Suggest("coper"), Words{"COPPER"});
}

TEST_F(ForgivingSearchTest, AMakeOrAnotherInventoryReadsTheMapAfresh) {
  Add("caf\xE9");
  Make();
  EXPECT_EQ(Find("cafe"), Ids{1});
  // With updates off, the next record reaches neither the index nor the map read by the search
  // above. Only a map read again after the make can lead "cafe" to both spellings.
  inventory.SetUpdatesEnabled(false);
  Add("caf\xE9 cafe");  // unknown to the index until the next make
  Make();
  EXPECT_EQ(Find("cafe"), (Ids{1, 2}));
  index.Forget();
  EXPECT_FALSE(index.wordMap.Loaded());
  // CAFE and CAF\xC9 fold alike; the accented one is in two records and the plain one in one, so
  // it supplies the spelling.
  EXPECT_EQ(index.Suggest("cafs"), Words{"CAF\xC9"}) << "read again when asked";
}

TEST_F(ForgivingSearchTest, ACountUnderWayStartsAgainWhenARecordIsSavedMeanwhile) {
  Add("first");
  Add("carp");
  Add("cart");
  Make();
  rb::TypingCount count(index.rbSearch1);
  count.Start("car");
  // The deadline has already passed, so the count stops unfinished and still has work to do when
  // the next record is saved.
  ASSERT_FALSE(count.Continue(std::chrono::steady_clock::now() - std::chrono::seconds(1)));
  Add("card");
  while (!count.Continue(std::chrono::steady_clock::now() + std::chrono::seconds(1))) {
  }
  // CARP, CART and the CARD added midway; going on from the old state could miss the new word.
  EXPECT_EQ(count.Count(), 3);
}

TEST_F(ForgivingSearchTest, AToolSearchCanBeExact) {
  Add("Caf\xE9");
  Add("cafe");
  Make();
  EXPECT_EQ(Find("cafe"), (Ids{1, 2}));
  // Folding is on by default, which is why the search above found both records.
  index.rbSearch1.SetFoldAccents(false);
  EXPECT_EQ(Find("cafe"), Ids{2});
}

}  // namespace
