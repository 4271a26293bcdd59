/*
 * Suggests spellings by matching hashes of shortened prefixes, then checking each candidate by its
 * real edit distance. Suggest has Refresh and CatchUp bring the two sorted tables in line with the
 * word map, looks up the typed word's remainders in both and ranks what is left. A shared hash is
 * only a hint, as unlike words can share a prefix or a hash, so EditDistance decides. Filing and
 * lookup share the scratch hashes_, so the tables must be up to date before the typed word's
 * remainders go into it.
 */
#include "wordindex/WordSuggester.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "wordindex/EditDistance.h"

namespace rb {

namespace {

// 32-bit FNV-1a; the product wraps, as unsigned arithmetic allows. The cast keeps bytes above 127
// from being sign-extended into the upper bits.
uint32_t HashOf(const char* text, size_t length) {
  uint32_t hash = 2166136261u;
  for (size_t i = 0; i < length; ++i) {
    hash ^= static_cast<unsigned char>(text[i]);
    hash *= 16777619u;
  }
  return hash;
}

// The hashes of what remains of the first kPrefixLength letters of word after deleting up to
// edits of them, each once, into hashes.
void RemainderHashes(std::string_view word, int edits, std::vector<uint32_t>& hashes) {
  const std::string_view prefix = word.substr(0, WordSuggester::kPrefixLength);
  const size_t n = prefix.size();
  hashes.clear();
  char rest[WordSuggester::kPrefixLength];
  hashes.push_back(HashOf(prefix.data(), n));
  for (size_t i = 0; i < n && edits >= 1; ++i) {
    size_t k = 0;
    for (size_t p = 0; p < n; ++p)
      if (p != i) rest[k++] = prefix[p];
    hashes.push_back(HashOf(rest, k));
    // j starts after i, so each pair of positions goes once: seven letters give 1 whole prefix, 7
    // single and 21 double deletions, 29 hashes before duplicates are dropped.
    for (size_t j = i + 1; j < n && edits >= 2; ++j) {
      size_t r = 0;
      for (size_t p = 0; p < n; ++p)
        if (p != i && p != j) rest[r++] = prefix[p];
      hashes.push_back(HashOf(rest, r));
    }
  }
  // Doubled letters leave equal remainders ("aab" gives "ab" twice), which would file a word twice
  // under one hash.
  std::sort(hashes.begin(), hashes.end());
  hashes.erase(std::unique(hashes.begin(), hashes.end()), hashes.end());
}

template <typename Take>
void ForEachFiled(const std::vector<uint64_t>& filed, uint32_t hash, Take&& take) {
  // The hash with id 0 is the smallest value it can have in the table, so lower_bound finds its
  // first entry; filed must be sorted.
  const uint64_t low = uint64_t{hash} << 32;
  for (auto it = std::lower_bound(filed.begin(), filed.end(), low); it != filed.end() && (*it >> 32) == hash; ++it)
    take(static_cast<FoldedWordMap::WordId>(*it & 0xFFFFFFFFu));
}

}  // namespace

void WordSuggester::File(FoldedWordMap::WordId id, std::vector<uint64_t>& into) {
  // Filed with two deletions even for short words, because the typed word sets the limit at
  // lookup.
  RemainderHashes(map_.At(id).folded, kMaxEdits, hashes_);
  for (uint32_t hash : hashes_) into.push_back(uint64_t{hash} << 32 | id);
}

void WordSuggester::Refresh() {
  if (built_ && mapReading_ == map_.Reading()) return;
  filed_.clear();
  joined_.clear();
  // About as many remainders as a word of seven letters has.
  filed_.reserve(map_.WordCount() * 29);
  for (FoldedWordMap::WordId id = 0; id < map_.IdCount(); ++id)
    if (map_.At(id).records > 0) File(id, filed_);
  std::sort(filed_.begin(), filed_.end());
  filed_.shrink_to_fit();
  // The loop above went over all ids, so CatchUp starts behind the words already on the joined
  // list.
  joinedFiled_ = map_.Joined().size();
  mapReading_ = map_.Reading();
  built_ = true;
}

void WordSuggester::CatchUp() {
  const std::vector<FoldedWordMap::WordId>& joined = map_.Joined();
  if (joinedFiled_ == joined.size()) return;
  for (; joinedFiled_ < joined.size(); ++joinedFiled_) File(joined[joinedFiled_], joined_);
  std::sort(joined_.begin(), joined_.end());
  // A second table as large as a fraction of the first is cheaper merged than searched apart.
  if (joined_.size() > std::max<size_t>(4096, filed_.size() / 8)) {
    // Both parts are sorted, so one merge restores the order. With 80,000 entries in filed_ this
    // waits until joined_ has more than 10,000; below 32,768 the floor of 4096 rules.
    const size_t middle = filed_.size();
    filed_.insert(filed_.end(), joined_.begin(), joined_.end());
    std::inplace_merge(filed_.begin(), filed_.begin() + static_cast<std::ptrdiff_t>(middle), filed_.end());
    joined_.clear();
  }
}

std::vector<std::string> WordSuggester::Suggest(std::string_view word, size_t limit) {
  if (!map_.Loaded() || limit == 0) return {};
  Refresh();
  CatchUp();
  const std::string typed = map_.KeyOf(word);
  if (typed.empty()) return {};
  const int edits = typed.size() <= kShortWord ? 1 : kMaxEdits;

  struct Near {
    int edits;
    int64_t records = 0;
    FoldedWordMap::WordId spelling;  // the spelling held by the most records
  };
  std::vector<FoldedWordMap::WordId> filedUnder;
  auto take = [&](FoldedWordMap::WordId id) { filedUnder.push_back(id); };
  RemainderHashes(typed, edits, hashes_);
  for (uint32_t hash : hashes_) {
    ForEachFiled(filed_, hash, take);
    ForEachFiled(joined_, hash, take);
  }
  // A word can turn up under several shared hashes; left in twice, its records would be added
  // twice below.
  std::sort(filedUnder.begin(), filedUnder.end());
  filedUnder.erase(std::unique(filedUnder.begin(), filedUnder.end()), filedUnder.end());

  std::map<std::string_view, Near> near;
  for (FoldedWordMap::WordId id : filedUnder) {
    if (id >= map_.IdCount()) continue;
    const FoldedWordMap::Entry& entry = map_.At(id);
    if (entry.records <= 0) continue;  // it left the index since it was filed
    const int distance = EditDistance(typed, entry.folded, edits);
    // Distance 0 is the typed word's own folded form, which is no suggestion.
    if (distance == 0 || distance > edits) continue;
    // A new form starts at 0 records, so first and later spellings are added alike: spellings with
    // 5 and 9 records make 14, shown in the spelling with 9. On a tie the lower id stays.
    auto [at, added] = near.try_emplace(entry.folded, Near{distance, 0, id});
    at->second.records += entry.records;
    if (entry.records > map_.At(at->second.spelling).records) at->second.spelling = id;
  }

  std::vector<const std::pair<const std::string_view, Near>*> ranked;
  for (const auto& entry : near) ranked.push_back(&entry);
  // Negated records put the larger count first; the folded form settles ties, so the order is
  // definite.
  std::sort(ranked.begin(), ranked.end(), [](const auto* a, const auto* b) {
    return std::make_tuple(a->second.edits, -a->second.records, a->first) <
           std::make_tuple(b->second.edits, -b->second.records, b->first);
  });
  std::vector<std::string> words;
  for (size_t i = 0; i < ranked.size() && i < limit; ++i) words.push_back(map_.At(ranked[i]->second.spelling).word);
  return words;
}

}  // namespace rb
