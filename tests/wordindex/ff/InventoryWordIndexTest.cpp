// The word index as the program runs it on a real inventory: make, search, the Match table and
// the updates made by every post and delete.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "WordIndexFixture.h"
#include "wordindex/EScrivel.h"
#include "wordindex/ff/InventoryWordIndex.h"

namespace {

using Ids = std::vector<int>;

class InventoryWordIndexTest : public rbtest::WordIndexFixture {};

TEST_F(InventoryWordIndexTest, SearchesFindWordsAndPatternsInEveryIndexedField) {
  const int bat = Add("Bat", "a wooden bat");
  const int boat = Add("Boat", std::nullopt, std::nullopt, "Blue");
  const int blade = Add("blade", "Red handle");
  const int cafe = Add("Caf\xE9", "red \xE9t\xE9 thing");
  Make();
  // Several words must all be in one record, though in different fields if need be. A question
  // mark stands for exactly one character, so B?T finds BAT but not BOAT. "and" finds nothing
  // although HANDLE contains it, as whole words are compared, and blank text gives an empty
  // result, not an error.
  const struct {
    const char* text;
    Ids want;
  } cases[] = {
      {"red", {blade, cafe}},
      {"HANDLE red", {blade}},
      {"red handle blue", {}},
      {"BL*E", {boat, blade}},
      {"B?T", {bat}},
      {"*AT", {bat, boat}},
      {"caf\xC9", {cafe}},
      {"\xC9T*", {cafe}},
      {"and", {}},
      {"   ", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(Find(c.text), c.want) << c.text;
}

TEST_F(InventoryWordIndexTest, FindFirstAndNextMoveTheInventoryTable) {
  Add("red one");
  const int b = Add("blue two");
  const int c = Add("blue three");
  Make();
  Find("blue");
  inventory.SetIndexName("");  // the user's order does not matter
  ASSERT_TRUE(index.rbSearch1.FindFirst());
  EXPECT_EQ(inventory.FieldByName("ID").AsInteger(), b);
  ASSERT_TRUE(index.rbSearch1.FindNext());
  EXPECT_EQ(inventory.FieldByName("ID").AsInteger(), c);
  // Past the last match FindNext returns false and does not start over.
  EXPECT_FALSE(index.rbSearch1.FindNext());
}

TEST_F(InventoryWordIndexTest, TheMatchTableHoldsTheFirstThousandMatchesInRecordOrder) {
  db.database.StartTransaction();
  // Every third record is named "other", which leaves 1000 of the 1500 to match. IDs start at 1,
  // so the record made with i gets the ID i + 1.
  for (int i = 0; i < 1500; ++i) Add(i % 3 == 2 ? "other" : "thing " + std::to_string(i), "note", i * 0.25, "K");
  db.database.Commit();
  Make();
  Find("thing");
  ASSERT_EQ(index.rbSearch1.GetMatchCount(), 1000);
  index.rbMatchMaker1.FieldNames() = {"ID", "Name", "Price"};
  index.rbMatchMaker1.Execute();
  ASSERT_TRUE(match.Active());
  ASSERT_EQ(match.FieldCount(), 3);
  // A plain integer can take the inventory's own ID; an auto-increment field would number the
  // copies itself.
  EXPECT_EQ(match.FieldByName("ID").DataType(), ff::ftInteger);  // no longer auto-increment
  EXPECT_EQ(match.RecordCount(), 1000);
  int previous = 0;
  for (match.First(); !match.Eof(); match.Next()) {
    const int id = match.FieldByName("ID").AsInteger();
    EXPECT_GT(id, previous);
    // Undoes the offset between ID and i: the record with ID 5 was made with i = 4, so it is
    // "thing 4" at a price of 1.00.
    EXPECT_EQ(match.FieldByName("Name").AsString(), "thing " + std::to_string(id - 1));
    EXPECT_DOUBLE_EQ(match.FieldByName("Price").AsCurrency(), (id - 1) * 0.25);
    previous = id;
  }
  // The loop leaves the last match's ID in previous: 1499, as the record with ID 1500 is an
  // "other".
  EXPECT_EQ(inventory.FieldByName("ID").AsInteger(), previous) << "left on the last record visited";
}

TEST_F(InventoryWordIndexTest, TheMatchMakerNeedsTheInventoryOpen) {
  Add("thing");
  Make();
  Find("thing");
  // The search is already done, but the match maker still reads the fields of each match from the
  // inventory.
  inventory.Close();
  try {
    index.rbMatchMaker1.Execute();
    FAIL() << "no error";
  } catch (const rb::EScrivel& e) {
    EXPECT_EQ(e.ErrorCode(), rb::msg::kInvalidTextDataSet);
  }
}

TEST_F(InventoryWordIndexTest, PostsAndDeletesKeepTheIndexCurrent) {
  // Takes the lowest ID, so that the edits and the first delete below concern records whose bits
  // can be cleared.
  const int first = Add("first");
  const int car = Add("red car");
  Make();
  const int added = Add("green car");
  EXPECT_EQ(Find("green"), Ids{added}) << "found without a new make";
  EXPECT_EQ(Find("car"), (Ids{car, added}));

  ASSERT_TRUE(GotoRecord(car));
  inventory.Edit();
  inventory.FieldByName("Name").SetAsString("blue car");
  inventory.Post();
  // The edit has to take the old words out as well as put the new ones in, while CAR, present
  // before and after, keeps its record.
  EXPECT_EQ(Find("red"), Ids{});
  EXPECT_FALSE(words.Locate("rbWord", {"RED"})) << "a word no record has loses its row";
  EXPECT_EQ(Find("blue"), Ids{car});
  EXPECT_EQ(Find("car"), (Ids{car, added}));

  ASSERT_TRUE(GotoRecord(added));
  inventory.Delete();
  EXPECT_EQ(Find("green"), Ids{});
  EXPECT_EQ(Find("car"), Ids{car});

  // The lowest record's bit cannot go: the index must be made again.
  ASSERT_TRUE(GotoRecord(first));
  // The delete goes through and the error comes all the same: it reports that the index no longer
  // fits, not that the record was kept.
  try {
    inventory.Delete();
    FAIL() << "no error";
  } catch (const rb::EScrivel& e) {
    EXPECT_EQ(e.ErrorCode(), rb::msg::kDictionaryInvalidated);
  }
  EXPECT_FALSE(GotoRecord(first)) << "the record itself is deleted";
}

// Gives 0 when the search runs through. An exception of another type is not caught here and fails
// the test.
int ErrorOfSearch(const std::function<void()>& search) {
  try {
    search();
  } catch (const rb::EScrivel& e) {
    return e.ErrorCode();
  }
  return 0;
}

TEST_F(InventoryWordIndexTest, AMarkedIndexRefusesSearchesUntilItIsMadeAgain) {
  Add("first");
  const int car = Add("red car");
  Make();
  ASSERT_EQ(Find("car"), Ids{car});

  // The mark is written inside a transaction, so the rollback takes it away with everything else
  // and searches work again.
  db.database.StartTransaction();
  index.MarkInvalidated();
  db.database.Rollback();
  index.Reinitialize();
  EXPECT_FALSE(index.Invalidated()) << "the mark belongs to the transaction it was made in";
  EXPECT_EQ(Find("car"), Ids{car});

  // The search read the index before the mark was made.
  index.MarkInvalidated();
  // No Reinitialize comes between the mark and this search, so the search itself must notice the
  // mark.
  EXPECT_EQ(ErrorOfSearch([&] { Find("car"); }), rb::msg::kDictionaryInvalidated);
  index.Reinitialize();
  EXPECT_TRUE(index.Invalidated());
  EXPECT_EQ(ErrorOfSearch([&] { Find("red"); }), rb::msg::kDictionaryInvalidated);

  // No field list is passed: the fields come from the index being replaced, and the lowest record
  // is found again through its name.
  index.MakeAgain();
  EXPECT_FALSE(index.Invalidated());
  EXPECT_EQ(Find("car"), Ids{car});
  EXPECT_EQ(Find("first"), Ids{1}) << "over the fields the index was made with";
}

TEST_F(InventoryWordIndexTest, ReinitializingFollowsTheLatestMake) {
  Add("alpha", "beta");
  Make({"Name"});
  // The word stands in Notes only, and this index covers Name alone.
  EXPECT_EQ(Find("beta"), Ids{});
  Make({"Name", "Notes"});
  EXPECT_EQ(Find("beta"), Ids{1}) << "the search reads the new index's fields";
  const int added = Add("gamma", "delta");
  EXPECT_EQ(Find("delta"), Ids{added}) << "the updater indexes the new index's fields";
}

TEST_F(InventoryWordIndexTest, AFailedMakeReportsItsOwnErrorAndTheNextMakeRecovers) {
  const int red = Add("red");
  try {
    // The second argument names the field that supplies the record numbers; one the inventory
    // lacks must be reported under its own code, not hidden by an error from cleaning up.
    index.Make({"Name"}, "NoSuchField");
    FAIL() << "no error";
  } catch (const rb::EScrivel& e) {
    EXPECT_EQ(e.ErrorCode(), rb::msg::kMissingIndexFieldName);
  }
  Make();
  EXPECT_EQ(Find("red"), Ids{red});
}

TEST_F(InventoryWordIndexTest, AMakeThatFailsOrIsCancelledLeavesTheOldIndexWhole) {
  const int red = Add("red car");
  Make();
  const struct {
    const char* what;
    // Two cases fail on the field list and two fail once words are being read, one by an exception
    // and one by an abort. After each, the old index must still answer and the table used for
    // making must be gone.
    std::function<void()> make;
  } failures[] = {
      {"an unknown field", [&] { index.Make({"Nope"}); }},
      {"no fields", [&] { index.Make({}); }},
      {"a failure midway",
       [&] {
         // RED comes before CAR in the record, so the make has already taken a word when this
         // throws.
         index.rbMake1.OnAcceptWord = [](rb::TrbEngine&, const std::string& word) -> bool {
           if (word == "CAR") throw std::runtime_error("disk gone");
           return true;
         };
         index.Make({"Name", "Kind"});
       }},
      {"a cancel midway",
       [&] {
         index.rbMake1.OnAcceptWord = [](rb::TrbEngine& engine, const std::string&) {
           engine.Abort();
           return true;
         };
         index.Make({"Name", "Kind"});
       }},
  };
  for (const auto& failure : failures) {
    SCOPED_TRACE(failure.what);
    // Whether a case throws is left open here, since only the state it leaves behind is compared.
    // The message is checked separately after the loop.
    try {
      failure.make();
    } catch (const std::exception&) {
    }
    // The hook stays on rbMake1 until it is replaced, so it is cleared before anything else runs.
    index.rbMake1.OnAcceptWord = nullptr;
    index.Reinitialize();
    EXPECT_EQ(Find("red"), Ids{red});
    EXPECT_FALSE(db.database.TableExists(rb::InventoryWordIndex::kMakeTableName));
  }
  try {
    index.Make({"Nope"});
    ADD_FAILURE() << "no error";
  } catch (const std::exception& e) {
    EXPECT_STREQ(e.what(), "Field 'Nope' not found");
  }
}

TEST_F(InventoryWordIndexTest, AnInventoryWithoutAnIndexIsNotAnError) {
  Add("thing");
  // Nothing has been made yet. Reinitialize must accept that state, since an inventory may be
  // opened before its first make.
  EXPECT_FALSE(index.HasIndex());
  EXPECT_NO_THROW(index.Reinitialize());
}

}  // namespace
