// An index made by TrbMake over an in-memory inventory, and a search reading it.
//
// The search reads a read-only view of the made Words table that counts its reads and can sort
// words the way a locale collation does, with accented letters among their base letters.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

#include "FakeTables.h"
#include "wordindex/CharTables.h"
#include "wordindex/TrbCache.h"
#include "wordindex/TrbMake.h"
#include "wordindex/TrbSearch.h"
#include "wordindex/TrbTextDataSetLink.h"
#include "wordindex/TrbWordsDataSetLink.h"

namespace rbtest {

// Keeps its own sorted copy of the rows and a cursor into it. Lookups are binary searches over
// KeyOf, so the rows must stay in the order Load gave them. The methods that would change the
// table throw, which makes a search that tries to write fail its test.
class WordsTableView : public rb::TrbWordsDataSet {
 public:
  // kBytes orders words by their plain bytes; kAccentBlind orders them first by the folded word,
  // so an accented word lands beside its unaccented form.
  enum class Collation { kBytes, kAccentBlind };
  using Row = FakeWordsTable::Row;

  int blobReads = 0;  // stored record sets read (the Properties row not counted)
  int wordReads = 0;  // rbWord values read

  // Takes a copy, so a later change to the table is not seen until Load runs again. The read
  // counters are not reset here.
  void Load(const FakeWordsTable& table, Collation collation) {
    fields_ = table.fields;
    rows_ = table.rows;
    // Must be set before the sort, because KeyOf folds words according to it.
    collation_ = collation;
    std::stable_sort(rows_.begin(), rows_.end(), [&](const Row& a, const Row& b) { return KeyOf(a) < KeyOf(b); });
    position_ = 0;
  }

  bool Active() override { return active_; }
  void Open() override {
    active_ = true;
    position_ = 0;
  }
  void Close() override { active_ = false; }
  void SetExclusive(bool) override { ReadOnly(); }
  void DeleteTable() override { ReadOnly(); }
  void CreateTable(const std::vector<rb::WordsFieldDef>&) override { ReadOnly(); }
  void AddIndex(const rb::WordsIndexDef&) override { ReadOnly(); }
  bool HasField(std::string_view name) override { return FindField(name) != nullptr; }
  int FieldSize(std::string_view name) override { return FindField(name) ? FindField(name)->size : 0; }
  // An empty name and rbWord both mean the one order the rows have; any other index would need a
  // second sort, so it throws.
  void SetIndexName(std::string_view name) override {
    if (!name.empty() && name != "rbWord") throw std::logic_error("only the word order is kept");
  }
  void DisableControls() override {}
  void EnableControls() override {}
  void StartTransaction() override {}
  void Commit() override {}

  // Without a segment the key uses -1, which sorts before segments numbered from 0 and so finds
  // the first row of the word. The row's word is compared unfolded, so a word that differs only by
  // accents does not count as found. A failed lookup leaves the cursor where it was.
  bool Locate(std::string_view word, std::optional<int> segment) override {
    const size_t at = LowerBound({Fold(word), std::string(word), segment.value_or(-1)});
    if (at >= rows_.size() || FakeWordsTable::StringOf(rows_[at], "rbWord") != word) return false;
    if (segment && FakeWordsTable::IntOf(rows_[at], "rbSegment") != *segment) return false;
    position_ = static_cast<int>(at);
    return true;
  }
  // Stops at the first row whose key is not below the word's. When there is none, the cursor is
  // past the last row and Eof is true.
  void FindNearest(std::string_view word) override {
    position_ = static_cast<int>(LowerBound({Fold(word), std::string(word), -1}));
  }
  void First() override { position_ = 0; }
  // Neither Next nor Prior is clamped: the cursor may leave the rows, which is what Eof and Bof
  // report, and a read from there throws in Current.
  void Next() override { ++position_; }
  void Prior() override { --position_; }
  bool Eof() override { return position_ >= static_cast<int>(rows_.size()); }
  bool Bof() override { return position_ < 0; }

  void Insert() override { ReadOnly(); }
  void Edit() override { ReadOnly(); }
  void Post() override { ReadOnly(); }
  void Delete() override { ReadOnly(); }
  void Cancel() override {}

  // A field missing from the row and a field holding no value are both null.
  bool IsNull(std::string_view field) override {
    const Row& row = Current();
    const auto it = row.find(field);
    return it == row.end() || std::holds_alternative<std::monostate>(it->second);
  }
  std::string GetString(std::string_view field) override {
    if (field == "rbWord") ++wordReads;
    return FakeWordsTable::StringOf(Current(), field);
  }
  int32_t GetInteger(std::string_view field) override { return FakeWordsTable::IntOf(Current(), field); }
  std::vector<uint8_t> GetBytes(std::string_view field) override { return FakeWordsTable::BytesOf(Current(), field); }
  // A row whose rbSize is zero is not counted, which keeps the Properties row out of blobReads.
  std::vector<uint8_t> GetBlob(std::string_view field) override {
    if (FakeWordsTable::IntOf(Current(), "rbSize") != 0) ++blobReads;
    return FakeWordsTable::BytesOf(Current(), field);
  }
  void SetString(std::string_view, std::string_view) override { ReadOnly(); }
  void SetInteger(std::string_view, int32_t) override { ReadOnly(); }
  void SetBytes(std::string_view, const std::vector<uint8_t>&) override { ReadOnly(); }
  void SetBlob(std::string_view, const std::vector<uint8_t>&) override { ReadOnly(); }

 private:
  using Key = std::tuple<std::string, std::string, int>;

  [[noreturn]] static void ReadOnly() { throw std::logic_error("the view is read-only"); }
  // For kBytes the result is the same empty string for each word, so the first part of the key
  // ties and the exact word decides the order.
  std::string Fold(std::string_view word) const {
    if (collation_ == Collation::kBytes) return {};
    std::string folded(word);
    // The cast to unsigned char keeps bytes from 0x80 up from becoming negative indexes where char
    // is signed.
    for (char& c : folded) c = static_cast<char>(rb::NormalTable()[static_cast<unsigned char>(c)]);
    return folded;
  }
  // Uses the same key as the sort in Load; with a different one the binary search would miss rows.
  size_t LowerBound(const Key& key) const {
    return static_cast<size_t>(std::lower_bound(rows_.begin(), rows_.end(), key,
                                                [&](const Row& row, const Key& k) { return KeyOf(row) < k; }) -
                               rows_.begin());
  }
  // The folded word comes first, then the exact word to separate words that fold alike, then the
  // segment, so the segments of one word stand together in ascending order.
  Key KeyOf(const Row& row) const {
    const std::string word = FakeWordsTable::StringOf(row, "rbWord");
    return {Fold(word), word, FakeWordsTable::IntOf(row, "rbSegment")};
  }
  // The pointer leads into fields_ and is invalid after the next Load.
  const rb::WordsFieldDef* FindField(std::string_view name) const {
    for (const rb::WordsFieldDef& f : fields_)
      if (f.name == name) return &f;
    return nullptr;
  }
  // Throws when the cursor is off the rows, so a search that reads past either end fails visibly.
  const Row& Current() const {
    if (position_ < 0 || position_ >= static_cast<int>(rows_.size())) throw std::logic_error("no current row");
    return rows_[position_];
  }

  std::vector<rb::WordsFieldDef> fields_;
  std::vector<Row> rows_;
  Collation collation_ = Collation::kBytes;
  bool active_ = false;
  int position_ = 0;
};

// Joins two halves over one inventory: make writes the index into made, and search reads it
// through view. Each half has its own links, but both use the same cache. A test adds records,
// calls Make once they are complete, then calls Find.
class SearchFixture : public ::testing::Test {
 protected:
  SearchFixture() {
    makeText.SetDataSet(&inventory);
    // Only the maker's link is told which fields to index; the link of the search gets no names
    // here.
    makeText.SetFieldNames({"Name", "Notes"});
    makeText.SetIndexFieldName("ID");
    makeWords.SetDataSet(&made);
    make.SetCache(&cache);
    make.SetTextLink(&makeText);
    make.SetWordsLink(&makeWords);
    cache.SetMemoryLimit(1000);
    text.SetDataSet(&inventory);
    search.SetCache(&cache);
    search.SetTextLink(&text);
    search.SetWordsLink(&words);
  }

  // Omitted notes are stored as a missing value, not as an empty text.
  void Add(int id, const std::string& name, std::optional<std::string> notes = std::nullopt) {
    inventory.AddRow({{"ID", std::to_string(id)}, {"Name", name}, {"Notes", notes}});
  }

  // Makes the index and points the search at it.
  void Make(WordsTableView::Collation collation = WordsTableView::Collation::kBytes) {
    // The index must be complete before the view loads it, since the view copies the rows.
    make.Execute();
    view.Load(made, collation);
    words.SetDataSet(&view);
    text.SetDataSet(&inventory);
  }

  // Also checks in each search that the match count agrees with the number of locations listed.
  std::vector<int> Find(const std::string& searchFor) {
    search.SetSearchFor(searchFor);
    search.Execute();
    EXPECT_EQ(search.GetMatchCount(), static_cast<int>(search.MatchingLocations().size()));
    return search.MatchingLocations();
  }

  // Members are destroyed in reverse order, so the tables and the cache declared first outlive the
  // links, the maker and the search that point to them.
  FakeTextTable inventory{
      {{"ID", rb::TextFieldKind::tfValue}, {"Name", rb::TextFieldKind::tfString}, {"Notes", rb::TextFieldKind::tfMemo}},
      "ID"};
  FakeWordsTable made;
  WordsTableView view;
  rb::TrbCache cache;
  rb::TrbTextDataSetLink makeText;
  rb::TrbWordsDataSetLink makeWords{true};
  rb::TrbMake make;
  rb::TrbTextDataSetLink text;
  rb::TrbWordsDataSetLink words{false};
  rb::TrbSearch search;
};

using Ids = std::vector<int>;

}  // namespace rbtest
