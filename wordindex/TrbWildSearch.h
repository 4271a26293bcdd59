// Wildcard words: a word holding AnyChar or OneChar is matched against the index words.
//
// The scan starts at the pattern's prefix (the part before its first wildcard) in word order and
// ends once the words no longer begin with it, compared with accents folded, so that a table
// that sorts É among the E's is not left early. Record sets stop being read once every record
// is matched. TimeLimit bounds a search: when it runs out, OnTimeout is called, or, without one,
// the search is aborted and keeps what it matched so far.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "wordindex/TrbBasicSearch.h"

namespace rb {

class TrbWildSearch : public TrbBasicSearch {
 public:
  using TimeoutEvent = std::function<void(TrbWildSearch& sender)>;

  // Milliseconds, 0 for no limit.
  uint32_t TimeLimit() const { return timeLimit_; }
  void SetTimeLimit(uint32_t milliseconds) { timeLimit_ = milliseconds; }

  // Called each time the limit passes again; the handler may Abort to end the search.
  TimeoutEvent OnTimeout;

 protected:
  void BeforeSearch() override;
  void ScanWord(const std::string& pattern) override;
  virtual void DoTimeout();

 private:
  // Reads the record set of the current row into the engine's (every row of the word in a
  // segmented index) and moves past them; returns the records counted.
  int ReadAndPass(const std::string& word, bool read);
  void CheckTimeLimit();

  uint32_t timeLimit_ = 0;
  Clock::time_point deadline_;
};

}  // namespace rb
