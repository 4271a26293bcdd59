/*
 * Keeps the words in a vector indexed by id, beside a list of ids sorted by folded form and then
 * spelling, so that lookups are binary searches. Load merges the rows of a words link into pairs
 * and hands them to Assign, which rebuilds both; ChangeRecords then edits them in place through
 * Find and Insert. Positions in the sorted list come from LowerBound, whose comparison must agree
 * with the sort in Assign.
 */
#include "wordindex/FoldedWordMap.h"

#include <algorithm>
#include <tuple>

#include "wordindex/TrbWordsLink.h"
#include "wordindex/WordFolding.h"

namespace rb {

void FoldedWordMap::Forget() {
  entries_ = {};
  order_ = {};
  joined_ = {};
  loaded_ = false;
  // The counters go on rising across a reset, so a result kept from the old content cannot match
  // the new one by chance.
  ++generation_;
  ++reading_;
}

std::string FoldedWordMap::KeyOf(std::string_view word) const {
  std::string key = FoldWord(word);
  // A limit of zero or less means no cut. With a limit of 4, the folded form GROSS is keyed as
  // GROS.
  if (maxWordLength_ > 0 && key.size() > static_cast<size_t>(maxWordLength_))
    key.resize(static_cast<size_t>(maxWordLength_));
  return key;
}

void FoldedWordMap::Assign(const std::vector<std::pair<std::string, int32_t>>& words, int maxWordLength) {
  Forget();
  // KeyOf cuts by this limit, so it must be set before the first entry is keyed.
  maxWordLength_ = maxWordLength;
  entries_.reserve(words.size());
  for (const auto& [word, records] : words)
    if (records > 0) entries_.push_back({word, KeyOf(word), records});
  order_.resize(entries_.size());
  for (WordId id = 0; id < entries_.size(); ++id) order_[id] = id;
  std::sort(order_.begin(), order_.end(), [&](WordId a, WordId b) {
    return std::tie(entries_[a].folded, entries_[a].word) < std::tie(entries_[b].folded, entries_[b].word);
  });
  loaded_ = true;
}

void FoldedWordMap::Load(TrbWordsLink& link) {
  std::vector<std::pair<std::string, int32_t>> words;
  // Only neighbouring rows are merged, so the link must deliver a word's rows side by side; apart,
  // they would become two entries with one spelling.
  for (link.First(); !link.Eof(); link.Next()) {
    std::string word = link.GetWord();
    const int32_t records = link.GetWordCount();
    // A segmented index keeps a word's rows together, one per segment.
    if (!words.empty() && words.back().first == word)
      words.back().second += records;
    else
      words.emplace_back(std::move(word), records);
  }
  Assign(words, link.MaxWordLen());
}

size_t FoldedWordMap::LowerBound(std::string_view folded, std::string_view word) const {
  const auto at = std::lower_bound(order_.begin(), order_.end(), std::make_pair(folded, word),
                                   [&](WordId id, const std::pair<std::string_view, std::string_view>& key) {
                                     const Entry& e = entries_[id];
                                     const int byFold = std::string_view(e.folded).compare(key.first);
                                     // The spelling decides only between equal folded forms.
                                     return byFold < 0 || (byFold == 0 && std::string_view(e.word) < key.second);
                                   });
  return static_cast<size_t>(at - order_.begin());
}

std::optional<FoldedWordMap::WordId> FoldedWordMap::Find(std::string_view word) const {
  const std::string key = KeyOf(word);
  const size_t at = LowerBound(key, word);
  // The key is derived from the word, so an indexed word can stand only at this position; another
  // spelling here means it is absent.
  if (at < order_.size() && entries_[order_[at]].word == word) return order_[at];
  return std::nullopt;
}

std::vector<FoldedWordMap::WordId> FoldedWordMap::FoldingTo(std::string_view key) const {
  std::vector<WordId> ids;
  // An empty spelling sorts before every other, so the scan starts at the first word of this key.
  for (size_t i = LowerBound(key, {}); i < order_.size() && entries_[order_[i]].folded == key; ++i)
    ids.push_back(order_[i]);
  return ids;
}

void FoldedWordMap::Insert(const std::string& word, int32_t records) {
  const WordId id = static_cast<WordId>(entries_.size());
  entries_.push_back({word, KeyOf(word), records});
  const Entry& entry = entries_.back();
  // The entry is stored first because the sorted list refers to it by id; its reference stays
  // valid, as only order_ and joined_ grow from here.
  order_.insert(order_.begin() + static_cast<std::ptrdiff_t>(LowerBound(entry.folded, entry.word)), id);
  joined_.push_back(id);
}

void FoldedWordMap::ChangeRecords(const std::string& word, int32_t delta) {
  if (!loaded_ || delta == 0) return;
  ++generation_;
  const std::optional<WordId> id = Find(word);
  if (!id) {
    // Find sees only words that still have records, so a word that left and returns gets a new id.
    // A negative delta for an unknown word changes nothing but the generation.
    if (delta > 0) Insert(word, delta);
    return;
  }
  Entry& entry = entries_[*id];
  entry.records += delta;
  if (entry.records > 0) return;
  // A count of 3 changed by -5 ends at 0, not -2. The entry itself stays, which keeps the ids
  // after it valid.
  entry.records = 0;
  order_.erase(order_.begin() + static_cast<std::ptrdiff_t>(LowerBound(entry.folded, entry.word)));
}

}  // namespace rb
