/*
 * Runs whole searches against a freshly made index and checks which record ids come back, along
 * with the word counts, the use of the cache and the errors. Most tests add records, call Make and
 * then search through Find, which checks the match count too. The blobReads counter of the table
 * view shows whether a record set came from the table or from the cache. Since maker and search
 * share that cache, the tests that count reads depend on the order of their searches.
 */
#include <gtest/gtest.h>

#include "ErrorCode.h"
#include "SearchFixture.h"
#include "wordindex/EScrivel.h"
#include "wordindex/TrbBasicSearch.h"

namespace {

using rb::TEngineState;
using rbtest::Ids;

class BasicSearchTest : public rbtest::SearchFixture {
 protected:
  // Five records with overlapping words: RED is in 1 and 3, CAR in 1 and 2, BLUE in 2, 3 and 5.
  // Only record 2 has a memo.
  void AddSample() {
    Add(1, "Red car");
    Add(2, "Blue car", "a memo about the sea");
    Add(3, "red blue boat");
    Add(4, "salt and pepper");
    Add(5, "blue bat");
  }
};

TEST_F(BasicSearchTest, EveryWordMustMatchInAnyOrderAndCase) {
  AddSample();
  Make();
  struct Case {
    const char* text;
    Ids ids;
  };
  // Text without any word matches nothing rather than everything. Repeated words and extra
  // delimiters do not change the result.
  const Case cases[] = {
      {"", {}},
      {"   ", {}},
      {" ,;. \t", {}},
      {"car", {1, 2}},
      {"red blue", {3}},
      {"BLUE red", {3}},
      {"Blue,,RED", {3}},
      {"rEd   bLuE  red", {3}},
      {"sea", {2}},       // memo fields are indexed
      {"red xyzzy", {}},  // a missing word empties the AND
      {"xyzzy red", {}},
      {"salt and pepper", {4}},  // "and" is an ordinary word
      {"salt or pepper", {}},    // and so is "or", which no record holds
      {"not", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Find(c.text), c.ids) << '"' << c.text << '"';
}

TEST_F(BasicSearchTest, MissingWordsAreListedAndFoundWordsCounted) {
  AddSample();
  Make();
  EXPECT_EQ(Find("car nothing red zilch"), Ids{});
  EXPECT_EQ(search.NotFound(), (std::vector<std::string>{"NOTHING", "ZILCH"}));
  EXPECT_EQ(search.MatchingWords(), (std::vector<std::string>{"CAR", "RED"}));
  // The position counts from 1 and includes words that were not found: RED is third, after CAR and
  // NOTHING.
  EXPECT_EQ(search.MatchingWordInfo().at("RED").queryWord, 3);
  EXPECT_EQ(search.MatchingWordInfo().at("RED").records, 2);
  // Only CAR and RED count as matching words, although all four were processed and looked up.
  EXPECT_EQ(search.GetWordCount(), 2);
  EXPECT_EQ(search.WordsProcessed(), 4);
  EXPECT_EQ(search.WordsSearched(), 4);
  EXPECT_TRUE(search.State().Empty());
  // The next search starts afresh.
  EXPECT_EQ(Find("car"), (Ids{1, 2}));
  EXPECT_TRUE(search.NotFound().empty());
}

TEST_F(BasicSearchTest, OmitWordsAreIgnoredInAnyCase) {
  make.SetOmitList({"the", "A"});
  Add(1, "the red car");
  Add(2, "a blue car");
  Make();
  EXPECT_EQ(Find("The a"), Ids{}) << "only omit words: no word was looked up";
  EXPECT_EQ(search.WordsIgnored(), 2);
  EXPECT_EQ(search.WordsSearched(), 0);
  EXPECT_EQ(Find("tHe CAR a"), (Ids{1, 2})) << "omit words do not empty the AND";
  // The handler gets the word in upper case and hands back a lower-case one, which must still be
  // recognised as an omit word.
  search.OnPreviewWord = [](rb::TrbBasicSearch&, std::string& word) {
    if (word == "THE") word = "the";
  };
  EXPECT_EQ(Find("the car"), (Ids{1, 2})) << "a previewed word is compared without regard to case";
}

TEST_F(BasicSearchTest, ShortWordsAreIgnoredUnlessTheyHoldAnyChar) {
  make.SetMinWordLen(3);
  Add(1, "red car");
  Add(2, "rex");
  Make();
  EXPECT_EQ(Find("re"), Ids{});
  EXPECT_EQ(search.WordsIgnored(), 1);
  // The ignored short word is left out of the AND, so CAR alone decides.
  EXPECT_EQ(Find("re car"), Ids{1});
  // Two characters are below the minimum of three, but the AnyChar wildcard keeps the word, and it
  // matches RED and REX.
  EXPECT_EQ(Find("R*"), (Ids{1, 2}));
  EXPECT_EQ(Find("r?"), Ids{}) << "OneChar alone does not keep a short word";
}

TEST_F(BasicSearchTest, ALongQueryWordIsCutLikeTheIndexedWord) {
  const std::string word30 = "ABCDEFGHIJKLMNOPQRSTUVWXYZABCD";
  Add(1, word30);
  Add(2, word30.substr(0, 19));
  Add(3, word30.substr(0, 20) + "ZZZ");
  Make();
  // Words are indexed by their first 20 characters, so records 1 and 3 share one entry and the
  // 25-character query is cut to the same word. Record 2 has only 19 characters and stays a word
  // of its own.
  EXPECT_EQ(Find(word30.substr(0, 25)), (Ids{1, 3}));
  EXPECT_EQ(search.MatchingWords(), std::vector<std::string>{word30.substr(0, 20)});
  EXPECT_EQ(Find(word30.substr(0, 19)), Ids{2});
}

TEST_F(BasicSearchTest, TheCacheServesARepeatedWordWithoutReadingTheTable) {
  AddSample();
  Make();
  EXPECT_EQ(Find("red blue"), Ids{3});
  // One read each for RED and BLUE; the searches below add one for CAR and none for words already
  // cached.
  EXPECT_EQ(view.blobReads, 2);
  EXPECT_EQ(Find("BLUE red car"), Ids{});
  EXPECT_EQ(view.blobReads, 3) << "only CAR is read";
  EXPECT_EQ(Find("red"), (Ids{1, 3}));
  EXPECT_EQ(view.blobReads, 3);
  EXPECT_EQ(cache.GetCount(), 3);
}

TEST_F(BasicSearchTest, ACachedRecordSetOfASmallerRangeIsWidened) {
  AddSample();
  Make();
  EXPECT_EQ(Find("red"), (Ids{1, 3}));
  // A record inserted above the range (as the updater reports it) widens the result set.
  Add(70, "green");
  // The cached set of RED was built for ids up to 5. Raising the range to 70 must not force
  // another read, so blobReads stays at 1 below.
  text.CheckLocation(70, true);
  EXPECT_EQ(Find("red"), (Ids{1, 3}));
  EXPECT_EQ(view.blobReads, 1);
  EXPECT_EQ(search.Result().Max(), 69);
}

// With no records the wildcard searches must end without a match as well, and without reading a
// record set.
TEST_F(BasicSearchTest, AnEmptyInventoryMatchesNothing) {
  Make();
  for (const char* text : {"red", "*", "?"}) EXPECT_EQ(Find(text), Ids{}) << text;
  EXPECT_EQ(view.blobReads, 0);
}

TEST_F(BasicSearchTest, FaultsAreReportedAndLeaveNoState) {
  AddSample();
  Make();
  // Leaves a result and a cached RED behind, so the loop can show that a failed search clears the
  // earlier matches.
  EXPECT_EQ(Find("red"), (Ids{1, 3}));
  struct Case {
    const char* name;
    // Each function breaks one thing just before a search; the loop restores all settings
    // afterwards, so the cases do not depend on each other.
    std::function<void()> breakIt;
    int code;
  };
  rbtest::FakeWordsTable unmade;
  // Gives the table its fields but no rows, so the Properties row is missing.
  unmade.CreateTable(makeWords.FieldDefs());
  rbtest::WordsTableView unmadeView;
  unmadeView.Load(unmade, rbtest::WordsTableView::Collation::kBytes);
  rbtest::FakeWordsTable damaged = made;
  for (rbtest::FakeWordsTable::Row& row : damaged.rows)
    if (rbtest::FakeWordsTable::StringOf(row, "rbWord") == "RED") row["rbSize"] = int32_t{3};
  rbtest::WordsTableView damagedView;
  damagedView.Load(damaged, rbtest::WordsTableView::Collation::kBytes);
  const Case cases[] = {
      {"a damaged row",
       [&] {
         words.SetDataSet(&damagedView);
         // Without this RED would come from the cache and the damaged row would not be read.
         cache.Clear();
       },
       rb::msg::kInvalidBlockSize},
      {"no text link", [&] { search.SetTextLink(nullptr); }, rb::msg::kTextLinkNotAssigned},
      {"no words link", [&] { search.SetWordsLink(nullptr); }, rb::msg::kWordsLinkNotAssigned},
      {"never made", [&] { words.SetDataSet(&unmadeView); }, rb::msg::kPropertiesNotFound},
      {"another logic", [&] { search.SetSearchLogic(rb::TSearchLogic::slOr); }, rb::msg::kCapabilityNotSupported},
      {"another mode", [&] { search.SetSearchMode(rb::TSearchMode::smNarrow); }, rb::msg::kCapabilityNotSupported},
      {"ranking", [&] { search.SetRankMode(rb::TRankMode::rmCount); }, rb::msg::kCapabilityNotSupported},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.breakIt();
    search.SetSearchFor("red");
    EXPECT_EQ(rbtest::ErrorCodeOf([&] { search.Execute(); }), c.code);
    EXPECT_TRUE(search.State().Empty());
    EXPECT_EQ(search.GetMatchCount(), 0) << "no result of an earlier search is left";
    search.SetTextLink(&text);
    search.SetWordsLink(&words);
    words.SetDataSet(&view);
    search.SetSearchLogic(rb::TSearchLogic::slAnd);
    search.SetSearchMode(rb::TSearchMode::smSearch);
    search.SetRankMode(rb::TRankMode::rmNone);
    // The same object must work again after the fault, with nothing left over from it.
    EXPECT_EQ(Find("red"), (Ids{1, 3}));
  }
}

TEST_F(BasicSearchTest, InitializeForgetsTheRecordSetsOfTheIndexBefore) {
  AddSample();
  Make();
  EXPECT_EQ(Find("red"), (Ids{1, 3}));
  // Another inventory, with its own index, behind the same links and cache.
  rbtest::FakeTextTable other{{{"ID", rb::TextFieldKind::tfValue}, {"Name", rb::TextFieldKind::tfString}}, "ID"};
  other.AddRow({{"ID", "1"}, {"Name", "blue"}});
  other.AddRow({{"ID", "2"}, {"Name", "red"}});
  rbtest::FakeWordsTable otherMade;
  // Only the maker is redirected; the search still reads the first inventory and its view until
  // both of its links are changed below.
  makeText.SetDataSet(&other);
  makeText.SetFieldNames({"Name"});
  makeWords.SetDataSet(&otherMade);
  make.Execute();
  EXPECT_EQ(Find("red"), (Ids{1, 3})) << "the cache refilled from the first index";
  rbtest::WordsTableView otherView;
  otherView.Load(otherMade, rbtest::WordsTableView::Collation::kBytes);
  text.SetDataSet(&other);
  words.SetDataSet(&otherView);
  // The links are the same objects with other tables behind them, so the search must be told to
  // drop what it holds of the first index.
  search.Initialize();
  EXPECT_EQ(text.FieldNames(), std::vector<std::string>{"Name"}) << "the Properties row is read again";
  EXPECT_EQ(Find("red"), Ids{2});
}

TEST_F(BasicSearchTest, ResetEmptiesTheCacheAndShrinksTheResult) {
  AddSample();
  Make();
  EXPECT_EQ(Find("car"), (Ids{1, 2}));
  search.Reset();
  EXPECT_EQ(search.GetMatchCount(), 0);
  // The result shrinks to bits 0 to 7, a single byte.
  EXPECT_EQ(search.Result().Max(), 7);
  EXPECT_EQ(cache.GetCount(), 0);
  EXPECT_EQ(Find("car"), (Ids{1, 2}));
  EXPECT_EQ(view.blobReads, 2) << "read again after the reset";
}

TEST_F(BasicSearchTest, OtherWildcardCharactersAreKeptInsideWords) {
  AddSample();
  Make();
  // Each wildcard setter refuses the character that the other one currently holds.
  EXPECT_EQ(rbtest::ErrorCodeOf([&] { search.SetAnyChar('?'); }), rb::msg::kAnyCharIsOneChar);
  EXPECT_EQ(rbtest::ErrorCodeOf([&] { search.SetOneChar('*'); }), rb::msg::kAnyCharIsOneChar);
  search.SetAnyChar('%');
  search.SetOneChar('_');
  EXPECT_EQ(Find("bl%e"), (Ids{2, 3, 5}));
  // The underscore stands for exactly one character, so BAT matches and BOAT does not.
  EXPECT_EQ(Find("b_t"), Ids{5});
  EXPECT_EQ(Find("bl*e"), Ids{}) << "* is a delimiter again: BL and E are looked up";
  EXPECT_EQ(search.NotFound(), (std::vector<std::string>{"BL", "E"}));
}

TEST_F(BasicSearchTest, AParserSuppliesTheWords) {
  AddSample();
  Make();
  // Takes the text two characters at a time.
  search.OnParseWord = [](rb::TrbEngine&, std::string_view& rest, bool wildcards) {
    EXPECT_TRUE(wildcards);
    // The view points into the text, so it stays valid after rest moves on; substr also copes with
    // a last piece of one character.
    const std::string_view word = rest.substr(0, 2);
    rest.remove_prefix(word.size());
    return word == "XX" ? std::string("RED") : word == "YY" ? std::string("CAR") : std::string(word);
  };
  EXPECT_EQ(Find("xxyy"), Ids{1});
  EXPECT_EQ(search.WordsSearched(), 2);
}

}  // namespace
