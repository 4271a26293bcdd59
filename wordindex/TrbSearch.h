// Moving through the matches of a search, and the search component with its settings.
//
// Without ranking the matches are visited in bit order, that is by ascending location (record
// ID); soNavReverse turns first into last and next into prior. Only the final positioning
// touches the text link's table.
#pragma once

#include <string>
#include <vector>

#include "wordindex/TrbWildSearch.h"

namespace rb {

class TrbNavSearch : public TrbWildSearch {
 public:
  TSearchOptions SearchOptions() const { return searchOptions_; }
  virtual void SetSearchOptions(TSearchOptions options) { searchOptions_ = options; }

  // Each moves the text link's table to a matching record and tells whether one was reached.
  bool FindFirst() { return FindPrim(TFindType::ftFirst); }
  bool FindNext() { return FindPrim(TFindType::ftNext); }
  bool FindPrior() { return FindPrim(TFindType::ftPrior); }
  bool FindLast() { return FindPrim(TFindType::ftLast); }
  // Whether the table's current record is one of the matches.
  bool Matches();

 protected:
  virtual bool FindPrim(TFindType type);

 private:
  // The result bit of the table's current record; false when there is no current record.
  bool CurrentBit(int64_t& bit);

  TSearchOptions searchOptions_;
};

// The search component as the program configures it.
class TrbSearch : public TrbNavSearch {
 public:
  using RankWordEvent = std::function<void(TrbSearch& sender, const std::string& word, int& rank)>;

  TrbSearch();

  // Settings of the search logics and ranking, which this search does not evaluate; they are
  // kept so that a configuration reads back as it was set.
  int NearWord() const { return nearWord_; }
  void SetNearWord(int words) { nearWord_ = words; }
  TRankMode RankMode() const { return rankMode_; }
  void SetRankMode(TRankMode mode) { rankMode_ = mode; }
  uint32_t RankLimit() const { return rankLimit_; }
  void SetRankLimit(uint32_t limit) { rankLimit_ = limit; }
  const std::vector<std::string>& Tokens() const { return tokens_; }
  void SetTokens(std::vector<std::string> tokens) { tokens_ = std::move(tokens); }
  RankWordEvent OnRankWord;

 protected:
  void CheckSettings() const override;

 private:
  int nearWord_ = 8;
  TRankMode rankMode_ = TRankMode::rmNone;
  uint32_t rankLimit_ = 8000;
  std::vector<std::string> tokens_{"and", "or", "not", "like", "near"};
};

}  // namespace rb
