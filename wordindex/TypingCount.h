// The count of the records that the words typed so far match, worked out while a person types.
//
// Each key starts a count afresh (Start), and Continue reads record sets until a deadline, so
// that typing never waits on the count; the caller goes on in later turns until it is Done. The
// last word, while no delimiter follows it, counts as a prefix. Every word is resolved to its
// index words in memory first: a word that matches nothing ends the count at 0 without reading
// anything, and one word held by one index word is counted from the word map alone. Otherwise
// the words' record sets are read smallest first and ANDed, stopping as soon as nothing is left.
//
// Each word's index words are read most frequent first, so that a union nears its size soon.
// The count stops at a cap: once the records read so far already match more than the cap, the
// count is "more than" it (an inventory of a million records need not read every record set of
// a first letter to say so); a single word with an index word above the cap is known from the
// word map alone. A count at or below the cap is exact.
//
// The union of a word's record sets is kept for the next keys (the words before the last do
// not change while the last is typed), as long as the word map has not changed since.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <list>
#include <string>
#include <string_view>
#include <vector>

#include "wordindex/TrbBasicSearch.h"
#include "wordindex/TtaBits.h"

namespace rb {

class TypingCount {
 public:
  using Clock = std::chrono::steady_clock;
  // The record sets kept between keys, at most this many bytes of bitmap.
  static constexpr size_t kKeptBytes = 32u << 20;
  static constexpr int kDefaultCap = 100000;

  // The search cuts the words, resolves them and reads their record sets; it folds accents when
  // it is set to.
  explicit TypingCount(TrbBasicSearch& search) : search_(search) {}

  // Starts counting for text; may be done at once. Raises what the index raises.
  void Start(std::string_view text);
  // Reads record sets until the deadline (at least one); true once the count is known.
  bool Continue(Clock::time_point deadline);
  bool Done() const { return done_; }
  // The records matched; with MoreThan, the cap, and more match.
  int Count() const { return count_; }
  bool MoreThan() const { return moreThan_; }
  void SetCap(int records) { cap_ = records; }
  // The words of the text (upper-cased and cut as searched; the last may end in AnyChar) that
  // match no index word.
  const std::vector<std::string>& Unmatched() const { return unmatched_; }
  // Whether the text holds any word the search would look up.
  bool HasWords() const { return hasWords_; }
  // Drops what is kept between keys.
  void Forget();

 private:
  struct Group {
    std::string queryWord;
    std::vector<std::string> indexWords;
    int64_t records = 0;      // the records of its index words added up: an upper bound
    int32_t mostRecords = 0;  // of its index words, the one in most records: a lower bound
    size_t read = 0;          // index words read so far
    TtaBits bits;
    bool complete = false;
  };
  struct Kept {
    std::string key;
    TtaBits bits;
  };

  void Plan(std::string_view text);
  void Step();
  // Ands a complete group into the running result.
  void Combine(Group& group);
  std::string KeptKey(const std::string& queryWord) const;
  const TtaBits* KeptFor(const std::string& queryWord);
  void Keep(const Group& group);
  void Finish(int count);
  void FinishMoreThan();
  // The matches the records read so far already prove, while the last group is being read.
  int ProvenMatches(const Group& last) const;

  TrbBasicSearch& search_;
  std::string text_;
  std::vector<Group> groups_;
  size_t current_ = 0;
  TtaBits result_;
  bool resultStarted_ = false;
  int rangeMax_ = -1;
  std::vector<std::string> unmatched_;
  bool hasWords_ = false;
  bool done_ = true;
  int count_ = 0;
  bool moreThan_ = false;
  int cap_ = kDefaultCap;
  uint64_t generation_ = 0;
  std::list<Kept> kept_;  // most recently used first
};

}  // namespace rb
