// The words of the record being changed, each marked as a word of the record as it was, a word
// of the record as it is now, or an omit word of the index (which is never written).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace rb {

enum class TWordMark : uint8_t { wmOmit, wmOld, wmNew };

class UpdateWordSet {
 public:
  static constexpr size_t kInitialSlots = 701;

  UpdateWordSet();

  // The word's mark, or null when the word is not in the set.
  TWordMark* Find(const std::string& word);
  void Add(const std::string& word, TWordMark mark);
  // Forgets the record's words, old and new; omit words stay.
  void DropRecordWords();
  // Removes the words marked old and returns them in the order they were met.
  std::vector<std::string> TakeOldWords();

  // Replaces the omit words (already upper-cased). A word the record holds keeps its mark.
  void SetOmitWords(const std::vector<std::string>& words);
  const std::vector<std::string>& OmitWords() const { return omitWords_; }
  size_t Count() const { return entries_.size(); }

 private:
  struct Entry {
    TWordMark mark;
    uint64_t order;
  };

  std::unordered_map<std::string, Entry> entries_;
  std::vector<std::string> omitWords_;
  uint64_t nextOrder_ = 0;
};

}  // namespace rb
