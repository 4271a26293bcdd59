/*
 * Checks what a search over the word index returns and how its result is walked. Records are added
 * to an inventory, the index is made, and a query run through Find leaves a set of matching
 * records in the search object. The navigation tests then move the table through that set with
 * FindFirst, FindNext, FindPrior and FindLast, so the result depends on both the found set and the
 * table's current position. The random test skips navigation and compares the returned keys with a
 * brute-force scan.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>

#include "SearchFixture.h"
#include "platform/Win1252.h"
#include "wordindex/TrbSearch.h"

namespace {

using rbtest::Ids;

class SearchTest : public rbtest::SearchFixture {};

TEST_F(SearchTest, NavigationVisitsMatchesByLocation) {
  for (int id = 1; id <= 10; ++id) Add(id, id == 2 || id == 5 || id == 9 ? "red" : "blue");
  Make();
  Find("red");
  enum Step { kFirst, kNext, kPrior, kLast };
  struct Case {
    bool reverse;
    std::vector<std::pair<Step, int>> steps;  // expected key, 0 when no record is reached
  };
  // Red sits on 2, 5 and 9. A failed step leaves the table on its match, so the step after it
  // starts from there: FindNext fails on 9, and FindPrior then goes to 5. Under soNavReverse the
  // same set is walked from 9 down to 2, so first and last trade places as well as next and prior.
  const Case cases[] = {
      {false, {{kFirst, 2}, {kNext, 5}, {kNext, 9}, {kNext, 0}, {kPrior, 5}, {kPrior, 2}, {kPrior, 0}, {kLast, 9}}},
      {true, {{kFirst, 9}, {kNext, 5}, {kNext, 2}, {kNext, 0}, {kPrior, 5}, {kLast, 2}, {kPrior, 5}}},
  };
  // The table is not repositioned between the two cases. Both lists begin with kFirst, which does
  // not depend on where the table was left.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reverse ? "reverse" : "natural");
    search.SetSearchOptions(c.reverse ? rb::TSearchOptions{rb::TSearchOption::soNavReverse} : rb::TSearchOptions{});
    for (const auto& [step, key] : c.steps) {
      const int before = inventory.CurrentKey();
      const bool reached = step == kFirst   ? search.FindFirst()
                           : step == kNext  ? search.FindNext()
                           : step == kPrior ? search.FindPrior()
                                            : search.FindLast();
      EXPECT_EQ(reached, key != 0) << "step " << step << " from " << before;
      // No match leaves the table where it was.
      EXPECT_EQ(inventory.CurrentKey(), key != 0 ? key : before);
    }
  }
}

TEST_F(SearchTest, MatchesTellsWhetherTheCurrentRecordIsFound) {
  for (int id = 3; id <= 8; ++id) Add(id, id % 2 ? "odd" : "even");
  Make();
  Find("odd");
  EXPECT_EQ(search.MatchingLocations(), (Ids{3, 5, 7}));
  for (int id = 3; id <= 8; ++id) {
    ASSERT_TRUE(inventory.FindKey("ID", id));
    EXPECT_EQ(search.Matches(), id % 2 == 1) << id;
  }
  // Stepping past the last record leaves no current one. FindNext and FindPrior need a record to
  // start from and so fail, while FindFirst starts from the found set and still succeeds.
  inventory.Last();
  inventory.Next();
  EXPECT_FALSE(search.Matches()) << "no current record";
  EXPECT_FALSE(search.FindNext());
  EXPECT_FALSE(search.FindPrior());
  EXPECT_TRUE(search.FindFirst());
}

TEST_F(SearchTest, AMatchWhoseRecordHasGoneIsPassedOver) {
  for (int id = 1; id <= 4; ++id) Add(id, "red");
  Make();
  Find("red");
  // This table has the same columns but lacks records 2 and 3. It is linked after Find has run, so
  // the found set still names all four keys, and FindNext from 1 has to try 2 and 3 before it
  // lands on 4.
  rbtest::FakeTextTable fewer{{{"ID", rb::TextFieldKind::tfValue}, {"Name", rb::TextFieldKind::tfString}}, "ID"};
  for (int id : {1, 4}) fewer.AddRow({{"ID", std::to_string(id)}, {"Name", "red"}});
  text.SetDataSet(&fewer);
  ASSERT_TRUE(search.FindFirst());
  EXPECT_EQ(fewer.CurrentKey(), 1);
  ASSERT_TRUE(search.FindNext());
  EXPECT_EQ(fewer.CurrentKey(), 4);
  ASSERT_TRUE(search.FindPrior());
  EXPECT_EQ(fewer.CurrentKey(), 1);
}

// Random records over a small vocabulary, made with and without segments, searched for random
// words and patterns; every result must equal a scan of the records themselves.
class RandomSearchTest : public rbtest::SearchFixture, public ::testing::WithParamInterface<int> {
 protected:
  // Recursive reference matcher, case-sensitive, for '?' and '*'. A star either matches nothing
  // and is dropped, or takes one character and stays. For "B*A" against "BAA", the star first
  // tries to be empty, fails on the leftover A, takes one A and then matches the last one.
  static bool Glob(std::string_view pattern, std::string_view word) {
    if (pattern.empty()) return word.empty();
    if (pattern[0] == '*') return Glob(pattern.substr(1), word) || (!word.empty() && Glob(pattern, word.substr(1)));
    if (word.empty()) return false;
    return (pattern[0] == '?' || pattern[0] == word[0]) && Glob(pattern.substr(1), word.substr(1));
  }
};

TEST_P(RandomSearchTest, ResultsEqualAScanOfTheRecords) {
  const std::vector<std::string> vocabulary = {"A",   "AB",   "ABA",  "BA",   "BAB",   "BB",   "ABBA", "BAA",
                                               "AAB", "BABA", "AAAA", "B",    "ABAB",  "BBA",  "AA",   "BAAB",
                                               "ABB", "BBB",  "AABB", "BBBB", "ABABA", "BABAB"};
  // The seed is fixed and shifted by the segment size, so a failure repeats exactly and each size
  // gets its own data.
  std::mt19937 random(1234 + GetParam());
  auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
  std::map<int, std::set<std::string>> records;
  int id = 5;
  for (int i = 0; i < 150; ++i) {
    // Keys rise by 1 to 3, which leaves gaps in the range. The first key is 6, 7 or 8, and the
    // last is at least 155, so a segment size of 100 still splits the range.
    id += 1 + pick(3);
    std::string fields[2];
    for (int w = pick(4); w >= 0; --w) {
      std::string word = vocabulary[static_cast<size_t>(pick(static_cast<int>(vocabulary.size())))];
      if (pick(4) == 0) word = "X" + word;
      // The upper-case form is kept for the scan before the text may be turned to lower case,
      // since Glob compares characters exactly.
      records[id].insert(word);
      if (pick(2))
        std::transform(word.begin(), word.end(), word.begin(), [](char c) { return static_cast<char>(c + 32); });
      fields[pick(2)] += word + (pick(2) ? " " : ", ");
    }
    // An empty second field is passed as null, so records without that field are covered too.
    Add(id, fields[0], fields[1].empty() ? std::nullopt : std::optional<std::string>(fields[1]));
  }
  make.SetSegmentSize(GetParam());
  Make();

  int nonEmpty = 0;
  for (int q = 0; q < 300; ++q) {
    std::vector<std::string> query;
    for (int w = pick(3); w >= 0; --w) {
      std::string word = vocabulary[static_cast<size_t>(pick(static_cast<int>(vocabulary.size())))];
      switch (pick(4)) {
        case 0:
          word[static_cast<size_t>(pick(static_cast<int>(word.size())))] = '?';
          break;
        case 1:
          word.insert(static_cast<size_t>(pick(static_cast<int>(word.size()) + 1)), "*");
          break;
        case 2:
          // With a trailing X the word can match nothing, because record words carry an X only in
          // front. With the star it finds the prefixed words.
          word = "X" + word + (pick(2) ? "X" : "*");
          break;
        default:
          break;
      }
      query.push_back(word);
    }
    std::string text;
    Ids expected;
    for (const std::string& word : query) text += (pick(2) ? platform::AnsiUpper(word) : word) + " ";
    // A record is expected when each query word matches at least one of its words. The map yields
    // keys in ascending order, which is the order Find must return.
    for (const auto& [record, recordWords] : records) {
      bool all = true;
      for (const std::string& word : query) {
        const std::string upper = platform::AnsiUpper(word);
        all = all &&
              std::any_of(recordWords.begin(), recordWords.end(), [&](const std::string& w) { return Glob(upper, w); });
      }
      if (all) expected.push_back(record);
    }
    ASSERT_EQ(Find(text), expected) << '"' << text << '"';
    nonEmpty += !expected.empty();
  }
  EXPECT_GT(nonEmpty, 60) << "the queries must find records often enough to mean something";
}

INSTANTIATE_TEST_SUITE_P(Segments, RandomSearchTest, ::testing::Values(0, 16, 100));

}  // namespace
