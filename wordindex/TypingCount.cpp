/*
 * Counts the records matching all words of a text in small steps that stop at a deadline. Start
 * has Plan turn the text into one group per distinct word and settle the count at once where it
 * can. Continue then runs Step, which adds one index word's records to the current group's union
 * and, once that union is complete, ANDs it into result_. The plan and the kept unions hold for
 * one generation of the word map, so a changed generation makes Continue plan again from the saved
 * text.
 */
#include "wordindex/TypingCount.h"

#include <algorithm>

#include "wordindex/FoldedWordMatch.h"

namespace rb {

// With the groups gone, done_ must be true, or Continue would step into an empty list.
void TypingCount::Forget() {
  kept_.clear();
  groups_.clear();
  done_ = true;
}

void TypingCount::Start(std::string_view text) {
  text_ = std::string(text);
  search_.WhileReading([&] { Plan(text_); });
}

bool TypingCount::Continue(Clock::time_point deadline) {
  if (done_) return true;
  search_.WhileReading([&] {
    // A record saved meanwhile may have changed any word's records: count afresh.
    if (search_.LoadedWordMap().Generation() != generation_) Plan(text_);
    while (!done_) {
      Step();
      // The deadline is checked after a step, so each call makes progress even when the deadline
      // has already passed.
      if (Clock::now() >= deadline) break;
    }
  });
  return done_;
}

void TypingCount::Plan(std::string_view text) {
  groups_.clear();
  current_ = 0;
  resultStarted_ = false;
  unmatched_.clear();
  done_ = false;
  count_ = 0;
  moreThan_ = false;
  const FoldedWordMap& map = search_.LoadedWordMap();
  // The kept unions were read under the old generation and may lack records saved since.
  if (map.Generation() != generation_) {
    kept_.clear();
    generation_ = map.Generation();
  }
  rangeMax_ = search_.RangeMax();
  const std::vector<std::string> words = search_.QueryWords(text, true);
  hasWords_ = !words.empty();
  for (const std::string& word : words) {
    // A repeated word would only AND the same union again.
    if (std::any_of(groups_.begin(), groups_.end(), [&](const Group& g) { return g.queryWord == word; })) continue;
    Group group;
    group.queryWord = word;
    std::vector<FoldedWordMap::WordId> ids =
        WordsMatching(map, word, search_.AnyChar(), search_.OneChar(), search_.FoldAccents());
    std::stable_sort(ids.begin(), ids.end(), [&](FoldedWordMap::WordId a, FoldedWordMap::WordId b) {
      return map.At(a).records > map.At(b).records;
    });
    for (FoldedWordMap::WordId id : ids) {
      group.indexWords.push_back(map.At(id).word);
      group.records += map.At(id).records;
      group.mostRecords = std::max(group.mostRecords, map.At(id).records);
    }
    if (group.indexWords.empty()) unmatched_.push_back(word);
    groups_.push_back(std::move(group));
  }
  // One word without a match empties the whole AND, however many records the others have.
  if (groups_.empty() || rangeMax_ < 0 || !unmatched_.empty()) return Finish(0);
  // One index word alone: the map holds its count.
  if (groups_.size() == 1 && groups_.front().indexWords.size() == 1)
    return Finish(static_cast<int>(groups_.front().records));
  for (Group& group : groups_) {
    if (const TtaBits* kept = KeptFor(group.queryWord)) {
      group.bits = *kept;
      group.complete = true;
    }
  }
  // Only a single word allows this: its union holds at least mostRecords, while an AND with
  // further words could be smaller. A kept union skips it, since its exact count costs no reading.
  if (groups_.size() == 1 && !groups_.front().complete && groups_.front().mostRecords > cap_) return FinishMoreThan();
  // What is already known first, then the smallest: the AND may be empty before the large ones.
  std::stable_sort(groups_.begin(), groups_.end(), [](const Group& a, const Group& b) {
    return a.complete != b.complete ? a.complete : a.records < b.records;
  });
}

void TypingCount::Step() {
  Group& group = groups_[current_];
  if (!group.complete) {
    // The bitmap is made at the first read, so groups never reached take no memory for one.
    if (group.read == 0) group.bits = TtaBits(rangeMax_);
    search_.AddRecordsOf(group.indexWords[group.read++], group.bits);
    // Once every record is in, more record sets cannot add any.
    if (group.read < group.indexWords.size() && group.bits.Count() <= group.bits.Max()) {
      // Only the last group can prove this, because a later one could still remove matches. A
      // union that is fully read falls through to its exact count instead.
      if (current_ + 1 == groups_.size() && ProvenMatches(group) > cap_) FinishMoreThan();
      return;
    }
    group.complete = true;
    Keep(group);
  }
  Combine(group);
  ++current_;
  // An empty result stays empty, so the remaining groups are left unread.
  if (result_.Count() == 0)
    Finish(0);
  else if (current_ == groups_.size())
    Finish(result_.Count());
}

// A union only grows while it is read, so this number is a lower bound at every step.
int TypingCount::ProvenMatches(const Group& last) const {
  return resultStarted_ ? result_.CountAnd(last.bits) : last.bits.Count();
}

void TypingCount::Combine(Group& group) {
  // The first group is copied, because result_ may still hold the bits of an earlier count.
  if (!resultStarted_) {
    result_ = group.bits;
    resultStarted_ = true;
  } else {
    result_.AndWith(group.bits);
  }
}

std::string TypingCount::KeptKey(const std::string& queryWord) const {
  // A word finds other index words folded than exact.
  return (search_.FoldAccents() ? "F" : "E") + queryWord;
}

const TtaBits* TypingCount::KeptFor(const std::string& queryWord) {
  const std::string key = KeptKey(queryWord);
  for (auto it = kept_.begin(); it != kept_.end(); ++it) {
    if (it->key != key || it->bits.Max() != rangeMax_) continue;
    // Splicing moves the entry to the front without copying its bitmap, which keeps the list in
    // order of use.
    kept_.splice(kept_.begin(), kept_, it);
    return &kept_.front().bits;
  }
  return nullptr;
}

void TypingCount::Keep(const Group& group) {
  // The lookup also marks a union already kept as the most recently used.
  if (KeptFor(group.queryWord)) return;
  kept_.push_front({KeptKey(group.queryWord), group.bits});
  size_t bytes = 0;
  for (auto it = kept_.begin(); it != kept_.end(); ++it) {
    bytes += it->bits.ByteCount();
    // Everything from the entry that passes the limit onwards is dropped, the least recently used.
    // At Max 999999 a bitmap takes 125000 bytes, so 268 fit. The newest stays even if it alone is
    // over the limit.
    if (bytes > kKeptBytes && it != kept_.begin()) {
      kept_.erase(it, kept_.end());
      break;
    }
  }
}

void TypingCount::Finish(int count) {
  count_ = count;
  done_ = true;
}

void TypingCount::FinishMoreThan() {
  // Count reports the cap itself, not the matches proven so far.
  Finish(cap_);
  moreThan_ = true;
}

}  // namespace rb
