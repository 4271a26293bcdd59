// The word cache's dictionary: words (compared exactly) to blocks, in a chained hash table.
//
// The slot of a word is its ELF hash modulo the table size. A lookup that finds a word moves it to
// the front of its chain, so the words of the current records stay cheap to reach. The table grows
// to min(2 × size, maximum) once it holds more than 3 × size entries.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "wordindex/BlockPool.h"

namespace rb {

// The 32-bit shift-by-4 hash of the ELF object format.
uint32_t ElfHash(std::string_view bytes);

class WordDictionary {
 public:
  static constexpr int kInitialSize = 1000;
  static constexpr int kDefaultMaxSize = 16380;

  WordDictionary();

  int Count() const { return count_; }
  int Size() const { return static_cast<int>(slots_.size()); }
  int MaxSize() const { return maxSize_; }
  // Re-slots every entry into a table of the given size.
  void SetSize(int size, int maxSize);

  // The entry's block, or nullptr when the word is absent; found tells which.
  TrbBlock* Find(std::string_view word, bool& found);
  // Enters a word that is not yet present; returns its block slot.
  TrbBlock* Insert(std::string_view word, TrbBlock block);
  // Removes a word; returns its block (empty when absent or an omit word).
  TrbBlock Remove(std::string_view word, bool& found);

  // Visits entries in slot order, front to back; the visitor returns false to stop and may set
  // remove to drop the entry, whose block it is then handed to take over.
  using Visitor = std::function<bool(const std::string& word, TrbBlock& block, bool& remove)>;
  void Visit(const Visitor& visitor);
  // Drops every entry, handing each block to release.
  void Clear(const std::function<void(TrbBlock)>& release);

 private:
  struct Entry {
    std::string word;
    TrbBlock block;
    uint32_t hash = 0;
    int next = -1;
  };

  int SlotOf(uint32_t hash) const { return static_cast<int>(hash % slots_.size()); }
  void Unlink(int slot, int previous, int index);
  void Release(int index);

  std::vector<Entry> entries_;
  std::vector<int> slots_;
  int freeList_ = -1;
  int count_ = 0;
  int maxSize_ = kDefaultMaxSize;
};

}  // namespace rb
