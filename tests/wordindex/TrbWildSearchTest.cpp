/*
 * Runs wildcard searches over a small index built in memory and checks three things: the record
 * ids found, the words that matched, and how much of the table was read. Tests add records first,
 * then call Make, then Find, because the searches read the index that Make built. The fixture
 * hooks OnSearch to count scanned rows, while the view counts record sets read, so the tests can
 * tell a narrow prefix scan from a full one. The time limit tests swap in a hand-driven clock,
 * which makes the moment of expiry exact.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "SearchFixture.h"
#include "wordindex/TrbWildSearch.h"

namespace {

using rbtest::Ids;
using Collation = rbtest::WordsTableView::Collation;

class WildSearchTest : public rbtest::SearchFixture {
 protected:
  WildSearchTest() {
    // Nothing resets the counter between searches, so a test has to compare it after its first
    // Find. Tests that assign their own OnSearch lose this counting unless they repeat it.
    search.OnSearch = [&](rb::TrbBasicSearch&) { ++rowsScanned; };
  }

  // Words index rows, the Properties row left out.
  int WordRows() const {
    int rows = 0;
    for (const rbtest::FakeWordsTable::Row& row : made.rows) rows += rbtest::FakeWordsTable::IntOf(row, "rbSize") != 0;
    return rows;
  }

  // The search reads a clock that moves only when the test moves it.
  void UseTestClock() {
    // The lambda reads the member at call time, so a later Advance is seen by a search already
    // under way.
    search.SetClock([this] { return now; });
  }
  void Advance(int milliseconds) { now += std::chrono::milliseconds(milliseconds); }

  int rowsScanned = 0;
  rb::TrbBasicSearch::Clock::time_point now{};
};

TEST_F(WildSearchTest, PatternsMatchWholeIndexWords) {
  Add(1, "blue boat");
  Add(2, "blade bat");
  Add(3, "blues bit");
  Add(4, "able singing");
  Add(5, "ring bt");
  Make();
  struct Case {
    const char* text;
    Ids ids;
    std::vector<std::string> words;
  };
  // MatchingWords lists the words of all patterns together, sorted, even those whose records drop
  // out of the result. For "bl*e b?t" the first pattern gives records 1 and 2, the second gives 2
  // (BAT) and 3 (BIT); the intersection is 2, yet BIT is still listed.
  const Case cases[] = {
      {"BL*E", {1, 2}, {"BLADE", "BLUE"}},
      {"bl*e", {1, 2}, {"BLADE", "BLUE"}},
      {"B?T", {2, 3}, {"BAT", "BIT"}},
      {"*ING", {4, 5}, {"RING", "SINGING"}},
      {"bl*e b?t", {2}, {"BAT", "BIT", "BLADE", "BLUE"}},
      {"bl*e boat", {1}, {"BLADE", "BLUE", "BOAT"}},
      {"Z*", {}, {}},
      {"*", {1, 2, 3, 4, 5}, {"ABLE", "BAT", "BIT", "BLADE", "BLUE", "BLUES", "BOAT", "BT", "RING", "SINGING"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Find(c.text), c.ids) << c.text;
    EXPECT_EQ(search.MatchingWords(), c.words) << c.text;
    EXPECT_EQ(search.GetWordCount(), static_cast<int>(c.words.size())) << c.text;
    EXPECT_TRUE(search.NotFound().empty()) << c.text;
  }
}

TEST_F(WildSearchTest, APatternWithoutPrefixScansTheWholeTable) {
  // Multiples of 7 up to 30 get the extra word, hence 7, 14, 21 and 28. With no fixed first letter
  // there is no range to narrow, so the WORD rows are visited too.
  for (int id = 1; id <= 30; ++id) Add(id, "word" + std::to_string(id) + (id % 7 ? "" : " sing"));
  Make();
  EXPECT_EQ(Find("*ING"), (Ids{7, 14, 21, 28}));
  EXPECT_EQ(rowsScanned, WordRows());
}

TEST_F(WildSearchTest, APrefixScanReadsOnlyTheWordsOfItsPrefix) {
  // Ids follow the list order from 1, so BLADE is 3 and BLUE is 4. The scan visits BLACK, BLADE,
  // BLUE and BLUES, and BOAT ends it.
  for (const char* name : {"apple", "black", "blade", "blue", "blues", "boat", "zebra"})
    Add(static_cast<int>(inventory.RecordCount()) + 1, name);
  Make();
  EXPECT_EQ(Find("BL*E"), (Ids{3, 4}));
  EXPECT_EQ(rowsScanned, 5) << "the four BL words and the first word after them";
  EXPECT_EQ(view.blobReads, 2) << "only matching words' record sets are read";
}

TEST_F(WildSearchTest, RecordSetsAreNoLongerReadOnceEveryRecordMatches) {
  Add(1, "aaa ab");
  Add(2, "aaa ac");
  Add(3, "aaa");
  Make();
  EXPECT_EQ(Find("A*"), (Ids{1, 2, 3}));
  // AAA comes first and already covers records 1 to 3, so the sets of AB and AC could add nothing.
  EXPECT_EQ(view.blobReads, 1);
  EXPECT_EQ(search.GetWordCount(), 3) << "the words are still matched";
  EXPECT_EQ(search.MatchingWordInfo().at("AB").records, 1) << "counted from the row";
}

TEST_F(WildSearchTest, TheStopRuleFoldsAccentsForATableThatSortsThemTogether) {
  // In the table's order the accented words lie among the plain ones.
  Add(1, "eau");
  Add(2,
      "\xE9"
      "cole");  // école
  Add(3, "edit");
  Add(4, "\xE9t\xE9");  // été
  Add(5, "exit");
  Add(6, "fort");
  // In accent-blind order ÉCOLE lies between EAU and EDIT. A scan for E*T that stopped there,
  // taking É for the end of the E words, would lose records 3 and 5.
  for (Collation collation : {Collation::kAccentBlind, Collation::kBytes}) {
    SCOPED_TRACE(collation == Collation::kBytes ? "byte order" : "accent-blind order");
    Make(collation);
    EXPECT_EQ(Find("E*T"), (Ids{3, 5}));
    EXPECT_EQ(Find("\xE9*"), (Ids{2, 4})) << "accents are matched exactly";
    EXPECT_EQ(Find("*T"), (Ids{3, 5, 6}));
  }
}

TEST_F(WildSearchTest, TheTimeLimitAbortsTheSearchWithoutATimeoutHandler) {
  for (int id = 1; id <= 6; ++id) Add(id, "w" + std::to_string(id));
  Make();
  search.SetTimeLimit(1);
  UseTestClock();
  // The first row moves the clock 3 ms, past the limit, so W1 is matched and the remaining rows
  // are not scanned.
  search.OnSearch = [&](rb::TrbBasicSearch&) {
    ++rowsScanned;
    Advance(3);
  };
  EXPECT_EQ(Find("W*"), Ids{1});
  EXPECT_EQ(rowsScanned, 1);
  EXPECT_TRUE(search.Aborted());

  // Zero switches the limit off: the hook still advances the clock on all six rows and nothing
  // aborts.
  search.SetTimeLimit(0);
  EXPECT_EQ(Find("W*"), (Ids{1, 2, 3, 4, 5, 6})) << "the next search starts with a fresh state";
  EXPECT_FALSE(search.Aborted());
}

TEST_F(WildSearchTest, ATimeoutHandlerDecidesWhetherTheSearchGoesOn) {
  for (int id = 1; id <= 4; ++id) Add(id, "w" + std::to_string(id));
  Make();
  search.SetTimeLimit(1);
  UseTestClock();
  search.OnSearch = [&](rb::TrbBasicSearch&) { Advance(3); };
  int timeouts = 0;
  search.OnTimeout = [&](rb::TrbWildSearch&) { ++timeouts; };
  EXPECT_EQ(Find("W*"), (Ids{1, 2, 3, 4}));
  EXPECT_GE(timeouts, 1);
  EXPECT_FALSE(search.Aborted());

  // W1 alone would also give record 1, so the ids cannot show whether the second word was looked
  // up. WordsSearched settles it.
  search.OnTimeout = [&](rb::TrbWildSearch& sender) { sender.Abort(); };
  EXPECT_EQ(Find("W* W1"), Ids{1}) << "an abort keeps what was matched; later words are not looked up";
  EXPECT_EQ(search.WordsSearched(), 1);
}

}  // namespace
