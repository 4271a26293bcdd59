// "Did you mean": the index words within one or two edits of a word that matches nothing.
//
// Words are compared in their folded form. The suggester keeps a deletion neighbourhood of the
// folded words: for each, the hashes of what remains of its first kPrefixLength letters after
// deleting up to two of them. Two words within two edits (insert, delete, change, swap) share
// such a remainder, so a lookup hashes the typed word's remainders, takes the words filed under
// them and keeps those truly within reach. Built once per reading of the word map; words the
// updater adds later join a small second table, folded into the first when it grows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "wordindex/FoldedWordMap.h"

namespace rb {

class WordSuggester {
 public:
  static constexpr int kPrefixLength = 7;
  static constexpr int kMaxEdits = 2;
  // Words of up to this many letters are offered only words one edit away: two edits from a
  // short word reach too many words to mean anything.
  static constexpr size_t kShortWord = 4;
  static constexpr size_t kSuggestions = 3;

  explicit WordSuggester(const FoldedWordMap& map) : map_(map) {}

  // Up to limit index words near word, nearer ones first and among equals the words held by
  // more records first. Each folded form is offered once, in its spelling held by the most
  // records. Empty when the map is not loaded.
  std::vector<std::string> Suggest(std::string_view word, size_t limit = kSuggestions);

  // Memory the tables take, in bytes.
  size_t MemoryBytes() const { return (filed_.capacity() + joined_.capacity()) * sizeof(uint64_t); }

 private:
  // Files every word of the map afresh when it was read again since.
  void Refresh();
  // Files the words that joined the map since the last lookup.
  void CatchUp();
  void File(FoldedWordMap::WordId id, std::vector<uint64_t>& into);

  const FoldedWordMap& map_;
  // (remainder hash << 32 | word id), sorted.
  std::vector<uint64_t> filed_;
  std::vector<uint64_t> joined_;
  std::vector<uint32_t> hashes_;  // scratch: one word's remainders
  size_t joinedFiled_ = 0;
  uint64_t mapReading_ = 0;
  bool built_ = false;
};

}  // namespace rb
