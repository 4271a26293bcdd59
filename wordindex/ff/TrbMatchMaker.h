// Copies the records a search matched into the Match table, for the grid of found records.
//
// The Match table is dropped and re-created on every run with copies of the listed fields of the
// searched table (auto-increment becomes integer), then filled in record order up to MatchLimit.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/client/TffDatabase.h"
#include "engine/client/TffTable.h"

namespace rb {

class TrbSearch;

class TrbMatchMaker {
 public:
  using AcceptRecordEvent = std::function<bool(TrbMatchMaker& sender)>;

  static constexpr int kDefaultMatchLimit = 25;

  ff::TffTable* DataSet() const { return dataSet_; }
  void SetDataSet(ff::TffTable* table) { dataSet_ = table; }
  TrbSearch* Searcher() const { return searcher_; }
  void SetSearcher(TrbSearch* searcher) { searcher_ = searcher; }
  // The fields copied, by name; empty copies every field.
  std::vector<std::string>& FieldNames() { return fieldNames_; }
  int MatchLimit() const { return matchLimit_; }
  void SetMatchLimit(int limit);  // negative values are ignored
  const std::string& RankFieldName() const { return rankFieldName_; }
  void SetRankFieldName(const std::string& name) { rankFieldName_ = name.empty() ? "Rank" : name; }
  uint32_t TimeLimit() const { return timeLimit_; }
  void SetTimeLimit(uint32_t milliseconds) { timeLimit_ = milliseconds; }
  int Transactions() const { return transactions_; }
  void SetTransactions(int rows) { transactions_ = rows < 0 ? 0 : rows; }
  // The database whose transactions group the appends (only with Transactions > 0).
  void SetDatabase(ff::TffDatabase* database) { database_ = database; }

  AcceptRecordEvent OnAcceptRecord;

  // Re-creates the Match table and fills it from the searcher's current result.
  void Execute();
  // Fills the Match table as it stands, without re-creating it.
  void Append();
  // Rows appended by the last run.
  int Appended() const { return appended_; }

 private:
  ff::TffTable& SearchedTable() const;
  void CreateMatchTable(ff::TffTable& source);
  void Fill(ff::TffTable& source);
  void AppendRow(ff::TffTable& source);
  bool Listed(const std::string& field) const;

  ff::TffTable* dataSet_ = nullptr;
  TrbSearch* searcher_ = nullptr;
  ff::TffDatabase* database_ = nullptr;
  std::vector<std::string> fieldNames_;
  int matchLimit_ = kDefaultMatchLimit;
  std::string rankFieldName_ = "Rank";
  uint32_t timeLimit_ = 0;
  int transactions_ = 0;
  int appended_ = 0;
};

}  // namespace rb
