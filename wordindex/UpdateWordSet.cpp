/*
 * Maps each word to one entry holding its mark and the number it was entered under. The hash map
 * keeps no order of its own, so TakeOldWords sorts by that number.
 */
#include "wordindex/UpdateWordSet.h"

#include <algorithm>
#include <utility>

namespace rb {

UpdateWordSet::UpdateWordSet() { entries_.rehash(kInitialSlots); }

TWordMark* UpdateWordSet::Find(const std::string& word) {
  auto it = entries_.find(word);
  return it == entries_.end() ? nullptr : &it->second.mark;
}

void UpdateWordSet::Add(const std::string& word, TWordMark mark) {
  // A word already present keeps its first mark and number; the counter advances anyway, and the
  // gap does no harm because just the relative order counts.
  entries_.try_emplace(word, Entry{mark, nextOrder_++});
}

void UpdateWordSet::DropRecordWords() {
  std::erase_if(entries_, [](const auto& entry) { return entry.second.mark != TWordMark::wmOmit; });
}

std::vector<std::string> UpdateWordSet::TakeOldWords() {
  std::vector<std::pair<uint64_t, std::string>> old;
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (it->second.mark == TWordMark::wmOld) {
      old.emplace_back(it->second.order, it->first);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
  // The numbers are unique, so the words themselves never decide the sort.
  std::sort(old.begin(), old.end());
  std::vector<std::string> words;
  words.reserve(old.size());
  for (auto& [order, word] : old) words.push_back(std::move(word));
  return words;
}

void UpdateWordSet::SetOmitWords(const std::vector<std::string>& words) {
  std::erase_if(entries_, [](const auto& entry) { return entry.second.mark == TWordMark::wmOmit; });
  for (const std::string& word : words) Add(word, TWordMark::wmOmit);
  omitWords_ = words;
}

}  // namespace rb
