// Every word of an index with the number of records that hold it, reachable by its folded form
// (WordFolding.h), so that a word typed without accents finds each spelling that folds to it
// without reading the Words table.
//
// The map is read from the Words table's word list when a search first needs it after the
// index opens, and is kept current by the updater (ChangeRecords after every row it writes or
// deletes). Forget drops it; the next search reads it again.
//
// Invariants:
//  1. order_ holds the id of every word with records > 0, sorted by (folded, word); a word whose
//     records reach 0 leaves order_ and keeps its id, which is never reused.
//  2. A folded form is cut to the longest word a row holds, as a typed word is: a stored word
//     that folds longer (ß to SS) is found by what a person can type of it.
//  3. Generation() changes with every change, so that a result worked out from the map can tell
//     it is stale.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace rb {

class TrbWordsLink;

class FoldedWordMap {
 public:
  using WordId = uint32_t;
  struct Entry {
    std::string word;
    std::string folded;
    int32_t records = 0;
  };

  bool Loaded() const { return loaded_; }
  // Drops every word; the map is not loaded until the next Assign or Load.
  void Forget();
  // Replaces the content with these words and their record counts.
  void Assign(const std::vector<std::pair<std::string, int32_t>>& words, int maxWordLength);
  // Reads every word row through an open words link in word order; the rows of one word in
  // several segments make one word with their records added up.
  void Load(TrbWordsLink& link);
  // The updater changed the records of word by delta; a word new to the index joins, a word no
  // record holds leaves. Nothing happens while the map is not loaded.
  void ChangeRecords(const std::string& word, int32_t delta);
  uint64_t Generation() const { return generation_; }
  // Changes each time the map is read afresh or forgotten, not with the updater's changes.
  uint64_t Reading() const { return reading_; }

  const Entry& At(WordId id) const { return entries_[id]; }
  // Ids run from 0 to IdCount() - 1; those of words that left have no records.
  size_t IdCount() const { return entries_.size(); }
  size_t WordCount() const { return order_.size(); }
  // The ids given to words since the map was read, in the order they came.
  const std::vector<WordId>& Joined() const { return joined_; }
  // The folded form of a word as the map keys it.
  std::string KeyOf(std::string_view word) const;

  std::optional<WordId> Find(std::string_view word) const;
  // The words whose folded form is key.
  std::vector<WordId> FoldingTo(std::string_view key) const;
  // Calls take(id) for every word whose folded form begins with prefix, in folded order; take
  // returns false to stop.
  template <typename Take>
  void ForEachWithPrefix(std::string_view prefix, Take&& take) const {
    for (size_t i = LowerBound(prefix, {}); i < order_.size(); ++i) {
      const Entry& entry = entries_[order_[i]];
      if (entry.folded.compare(0, prefix.size(), prefix) != 0 || !take(order_[i])) return;
    }
  }

 private:
  // The first position in order_ not below (folded, word).
  size_t LowerBound(std::string_view folded, std::string_view word) const;
  void Insert(const std::string& word, int32_t records);

  std::vector<Entry> entries_;
  std::vector<WordId> order_;
  std::vector<WordId> joined_;
  int maxWordLength_ = 0;
  bool loaded_ = false;
  uint64_t generation_ = 0;
  uint64_t reading_ = 0;
};

}  // namespace rb
