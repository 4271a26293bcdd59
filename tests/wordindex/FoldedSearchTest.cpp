// Searches that forgive accents and case, and the count of matches worked out while typing.
#include <gtest/gtest.h>

#include <chrono>
#include <climits>
#include <string>
#include <vector>

#include "SearchFixture.h"
#include "wordindex/FoldedWordMap.h"
#include "wordindex/TypingCount.h"

namespace {

using rbtest::Ids;

// Eight records that differ in accents, in case and in letters such as \xDF, \xC6 and \xD8 that
// fold to two letters or to a base letter. The search starts with the word map attached and
// folding on.
class FoldedSearchTest : public rbtest::SearchFixture {
 protected:
  void SetUp() override {
    Add(1, "Caf\xE9 M\xFCller");
    Add(2, "na\xEFve r\xE9sum\xE9");
    Add(3, "cafe au lait");
    // The literal is split because a hex escape takes in the hex digits that follow it: "\xDFe"
    // would be read as one escape.
    Add(4,
        "Stra\xDF"
        "e");
    Add(5, "STRASSE");
    Add(6,
        "\xC6"
        "ble \xD8l");
    Add(7,
        "Cr\xE8me br\xFBl\xE9"
        "e");
    Add(8, "Mullet");
    Make();
    search.SetWordMap(&map);
    search.SetFoldAccents(true);
  }

  rb::FoldedWordMap map;
};

TEST_F(FoldedSearchTest, TypedWordsAgainstStoredWords) {
  // Folding forgives what was left out, not what was typed: "cafe" finds records 1 and 3, but
  // "caf\xE9" only record 1. In the same way "strasse" also finds the word with \xDF, while typing
  // \xDF does not find STRASSE.
  const struct {
    const char* typed;
    Ids folded;  // with accents and case forgiven
    Ids exact;   // as the search language has it without
  } cases[] = {
      {"cafe", {1, 3}, {3}},
      {"CAFE", {1, 3}, {3}},
      {"caf\xE9", {1}, {1}},
      {"CAF\xC9", {1}, {1}},
      {"muller", {1}, {}},
      {"MuLLeR", {1}, {}},
      {"m\xFCller", {1}, {1}},
      {"naive resume", {2}, {}},
      {"resume cafe", {}, {}},
      {"cafe lait", {3}, {3}},
      {"mull*", {1, 8}, {8}},
      {"m?ller", {1}, {1}},
      {"m\xFC*", {1}, {1}},
      {"caf*", {1, 3}, {1, 3}},
      {"*ller", {1}, {1}},
      {"strasse", {4, 5}, {5}},
      {"stra\xDF"
       "e",
       {4},
       {4}},
      {"STRA\xDF"
       "E",
       {4},
       {4}},
      {"stra?e", {4}, {4}},
      {"stras*", {4, 5}, {5}},
      {"aeble ol", {6}, {}},
      {"\xE6"
       "ble \xF8l",
       {6},
       {6}},
      {"creme brulee", {7}, {}},
      {"zzz", {}, {}},
  };
  // Both modes run on the same search object, so switching folding off must take effect at the
  // very next search.
  for (const auto& c : cases) {
    search.SetFoldAccents(true);
    EXPECT_EQ(Find(c.typed), c.folded) << "folded: " << c.typed;
    search.SetFoldAccents(false);
    EXPECT_EQ(Find(c.typed), c.exact) << "exact: " << c.typed;
  }
}

TEST_F(FoldedSearchTest, AFoldedSearchNamesEveryIndexWordItFoundAndWhatItDidNot) {
  Find("cafe zz");
  // The single typed word stands for two index words, and both are listed in their stored
  // upper-case spelling.
  EXPECT_EQ(search.MatchingWords(), (std::vector<std::string>{"CAFE", "CAF\xC9"}));
  EXPECT_EQ(search.NotFound(), std::vector<std::string>{"ZZ"});
}

TEST_F(FoldedSearchTest, AWordTheIndexLacksIsKnownWithoutReadingTheWordsTable) {
  Find("cafe");  // reads the word map once
  // Taken after the first search, so that loading the map does not count against the two searches
  // below.
  const int reads = view.wordReads;
  EXPECT_EQ(Find("nothing"), Ids{});
  EXPECT_EQ(Find("no*"), Ids{});
  EXPECT_EQ(view.wordReads, reads);
}

TEST_F(FoldedSearchTest, TheWordMapIsReadAgainAfterInitialize) {
  Find("cafe");
  ASSERT_TRUE(map.Loaded());
  search.Initialize();
  EXPECT_FALSE(map.Loaded());
  // The search after Initialize has to load the map again by itself and find the same records as
  // before.
  EXPECT_EQ(Find("cafe"), (Ids{1, 3}));
}

class TypingCountTest : public FoldedSearchTest {
 protected:
  // Runs a count to its end. Each turn gets a deadline one second ahead, and the loop repeats
  // until Continue reports that it is done.
  int CountFor(const std::string& text) {
    count.Start(text);
    while (!count.Continue(std::chrono::steady_clock::now() + std::chrono::seconds(1))) {
    }
    return count.Count();
  }

  rb::TypingCount count{search};
};

TEST_F(TypingCountTest, TheCountFollowsTypingAndDeletingWithTheLastWordAsAPrefix) {
  // The keys run in sequence on one counter, so each result may build on the one before. A
  // trailing space finishes a word: "mulle" is a prefix of two index words and gives 2, but "mulle
  // " matches no whole word and gives 0.
  const struct {
    const char* text;
    int records;
  } keys[] = {
      {"c", 3},  // CAFÉ, CAFE, CRÈME
      {"ca", 2},      {"caf", 2},     {"cafe", 2},    {"cafe ", 2},    {"cafe l", 1},
      {"cafe la", 1}, {"cafe lx", 0}, {"cafe l", 1},  // deleting a letter
      {"cafe ", 2},   {"", 0},        {"M\xDC", 1},   {"mu", 2},       {"mull", 2},
      {"mulle", 2},   {"muller", 1},  {"muller ", 1}, {"muller c", 1}, {"mulle ", 0},
  };
  for (const auto& key : keys) EXPECT_EQ(CountFor(key.text), key.records) << '"' << key.text << '"';
}

TEST_F(TypingCountTest, AboveTheCapTheCountSaysMoreThanAndIsRightBelowIt) {
  const char* texts[] = {"c", "ca", "cafe", "mu", "m", "s", "cafe m", "cafe c", "cr", "zz", "muller c"};
  // The uncapped count is the reference. For "c" it is 3, so cap 2 must show 2 with MoreThan set,
  // while cap 3 shows a plain 3.
  for (const int cap : {0, 1, 2, 3}) {
    for (const char* text : texts) {
      count.SetCap(INT_MAX);
      const int exact = CountFor(text);
      // Forget and Clear drop what the uncapped run left behind, so the capped run has to work
      // from scratch.
      count.Forget();
      cache.Clear();
      count.SetCap(cap);
      const int shown = CountFor(text);
      if (count.MoreThan()) {
        EXPECT_EQ(shown, cap) << '"' << text << "\" cap " << cap;
        EXPECT_GT(exact, cap) << '"' << text << "\" cap " << cap;
      } else {
        EXPECT_EQ(shown, exact) << '"' << text << "\" cap " << cap;
      }
    }
  }
}

TEST_F(TypingCountTest, AWordWithAnIndexWordAboveTheCapIsKnownWithoutReading) {
  CountFor("cafe");  // the map is read
  count.Forget();
  cache.Clear();
  const int reads = view.blobReads;
  count.SetCap(0);
  count.Start("ca");  // CAFÉ and CAFE, one record each
  // There is no Continue before this, so Start alone must settle it: one record for an index word
  // already exceeds a cap of 0.
  EXPECT_TRUE(count.Done());
  EXPECT_TRUE(count.MoreThan());
  EXPECT_EQ(count.Count(), 0);
  EXPECT_EQ(view.blobReads, reads);
}

TEST_F(TypingCountTest, TheLastWordStopsOnceTheRecordsReadProveMoreThanTheCap) {
  count.SetCap(1);
  EXPECT_EQ(CountFor("c"), 1);  // CAFÉ, CAFE and CRÈME: two read prove more than one
  EXPECT_TRUE(count.MoreThan());
  EXPECT_EQ(CountFor("cafe m"), 1);  // exact: one record has both
  EXPECT_FALSE(count.MoreThan());
}

TEST_F(TypingCountTest, WordsThatMatchNothingAreNamed) {
  EXPECT_EQ(CountFor("cafe lx"), 0);
  // The unfinished last word is named with a star because it was searched as a prefix; the
  // finished "cafx" below is named without one.
  EXPECT_EQ(count.Unmatched(), std::vector<std::string>{"LX*"});
  EXPECT_EQ(CountFor("cafx lait "), 0);
  EXPECT_EQ(count.Unmatched(), std::vector<std::string>{"CAFX"});
  EXPECT_EQ(CountFor("cafe lait"), 1);
  EXPECT_TRUE(count.Unmatched().empty());
  EXPECT_EQ(CountFor("  "), 0);
  EXPECT_FALSE(count.HasWords());
}

TEST_F(TypingCountTest, OneIndexWordIsCountedFromTheWordMapAlone) {
  CountFor("cafe");  // the map is read
  const int reads = view.blobReads;
  // The trailing space makes this a whole word and not a prefix.
  count.Start("lait ");
  EXPECT_TRUE(count.Done()) << "known without reading a record set";
  EXPECT_EQ(count.Count(), 1);
  EXPECT_EQ(view.blobReads, reads);
}

TEST_F(TypingCountTest, APassedDeadlineStillReadsOneRecordSetATurn) {
  const int whole = CountFor("c");
  count.Forget();
  cache.Clear();
  count.Start("c");
  // Counts the turns that did not finish. The deadline has already passed, so the loop ends only
  // because each turn still makes progress; with three index words at least two turns come back
  // unfinished.
  int turns = 0;
  while (!count.Continue(std::chrono::steady_clock::now() - std::chrono::seconds(1))) ++turns;
  EXPECT_EQ(count.Count(), whole);
  EXPECT_GE(turns, 2) << "three index words, one a turn";
}

TEST_F(TypingCountTest, AWordKeptFromTheLastKeyIsNotReadAgain) {
  CountFor("cafe ");
  // With the cache empty, reading CAFE or CAF\xC9 again would show up in blobReads.
  cache.Clear();
  const int reads = view.blobReads;
  EXPECT_EQ(CountFor("cafe m"), 1);
  EXPECT_EQ(view.blobReads - reads, 2) << "MÜLLER and MULLET, not CAFE and CAFÉ again";
}

}  // namespace
