/*
 * Checks the hash table that keeps a block for each word: its hash values, the order within a
 * chain, growth and removal. Visit walks the entries and exposes the chain order, which the tests
 * use to see where Insert and Find place a word. Sizes are set small so that chains collide and
 * growth happens after a few words.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "wordindex/WordDictionary.h"

namespace {

TEST(WordDictionary, ElfHashOfKnownWords) {
  EXPECT_EQ(rb::ElfHash(""), 0u);
  EXPECT_EQ(rb::ElfHash("A"), 65u);
  EXPECT_EQ(rb::ElfHash("ROBERT"), 91449972u);
  EXPECT_EQ(rb::ElfHash("INVENTORIES"), 64640771u);
  EXPECT_EQ(rb::ElfHash("\xC9T\xC9PHOTOGRAPHS"), 52608083u);
}

std::vector<std::string> VisitOrder(rb::WordDictionary& words) {
  std::vector<std::string> order;
  // Returning true continues the walk, and the untouched third argument leaves the entry in place.
  words.Visit([&](const std::string& word, rb::TrbBlock&, bool&) {
    order.push_back(word);
    return true;
  });
  return order;
}

TEST(WordDictionary, WordsAreExactAndFoundWordsMoveToTheFrontOfTheirChain) {
  rb::WordDictionary words;
  words.SetSize(1, 1);  // one chain holds everything
  for (const char* word : {"RED", "BLUE", "GREEN"}) words.Insert(word, rb::TrbBlock());
  EXPECT_EQ(VisitOrder(words), (std::vector<std::string>{"GREEN", "BLUE", "RED"}));
  bool found = false;
  words.Find("RED", found);
  EXPECT_TRUE(found);
  EXPECT_EQ(VisitOrder(words), (std::vector<std::string>{"RED", "GREEN", "BLUE"}));
  // The flag is still true from the previous lookup, so this also shows that a miss sets it to
  // false.
  words.Find("red", found);
  EXPECT_FALSE(found);
}

TEST(WordDictionary, GrowsPastThreeEntriesPerSlotUpToTheMaximum) {
  rb::WordDictionary words;
  EXPECT_EQ(words.Size(), 1000);
  EXPECT_EQ(words.MaxSize(), 16380);
  words.SetSize(10, 25);
  // Thirty words in 10 slots are exactly three per slot, which is still allowed. The 31st doubles
  // the table to 20, and later growth stops at the maximum of 25 instead of reaching 40; after
  // that the chains just get longer.
  for (int i = 0; i < 30; ++i) words.Insert("W" + std::to_string(i), rb::TrbBlock());
  EXPECT_EQ(words.Size(), 10);
  words.Insert("W30", rb::TrbBlock());
  EXPECT_EQ(words.Size(), 20);
  for (int i = 31; i < 200; ++i) words.Insert("W" + std::to_string(i), rb::TrbBlock());
  EXPECT_EQ(words.Size(), 25);
  EXPECT_EQ(words.Count(), 200);
  for (int i = 0; i < 200; ++i) {
    bool found = false;
    words.Find("W" + std::to_string(i), found);
    ASSERT_TRUE(found) << i;
  }
}

TEST(WordDictionary, RemovingDuringAVisitKeepsTheRest) {
  rb::WordDictionary words;
  words.SetSize(3, 3);
  for (int i = 0; i < 20; ++i) words.Insert("W" + std::to_string(i), rb::TrbBlock());
  words.Visit([](const std::string& word, rb::TrbBlock&, bool& remove) {
    // Words ending in an even digit go, 10 of the 20. With three slots the chains hold several
    // words, so the walk must continue correctly past an entry it has just removed.
    remove = (word.back() - '0') % 2 == 0;
    return true;
  });
  EXPECT_EQ(words.Count(), 10);
  for (int i = 0; i < 20; ++i) {
    bool found = false;
    words.Find("W" + std::to_string(i), found);
    EXPECT_EQ(found, (i % 10) % 2 == 1) << i;
  }
}

}  // namespace
