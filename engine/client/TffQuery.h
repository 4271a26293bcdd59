// TffQuery: an SQL statement and, for a select, the dataset of its result.
//
// Prepare allocates and prepares a statement (54586 "Query preparation failed: " with a line
// break and the SQL engine's text on failure); ExecSQL runs a statement that returns no rows and
// sets RowsAffected; Open runs a select and browses its result, which is never editable.
#pragma once

#include <string>
#include <vector>

#include "engine/client/TffDataSet.h"

namespace ff {

class TffQuery : public TffDataSet {
 public:
  ~TffQuery() override;

  // The statement's text, as lines joined by line breaks.
  const std::vector<std::string>& SQL() const { return sql_; }
  void SetSQL(std::vector<std::string> lines);
  void SetSQLText(const std::string& text) { SetSQL({text}); }
  std::string SQLText() const;

  bool RequestLive() const { return requestLive_; }
  void SetRequestLive(bool live) { requestLive_ = live; }

  void Prepare();
  void Unprepare();
  bool Prepared() const { return statement_ != 0; }
  void ExecSQL();
  // Rows the last ExecSQL changed; -1 until known.
  int32_t RowsAffected() const { return rowsAffected_; }

 protected:
  void InternalOpen() override;
  void InternalClose() override;
  bool CanModify() const override { return false; }

 private:
  // Runs the prepared statement; fills rowsAffected_ or opens the result's cursor.
  void Execute(bool keepCursor);
  [[noreturn]] void RaiseWithReply(TffResult code, TffResult clientCode, const std::string& reply);

  std::vector<std::string> sql_;
  bool requestLive_ = false;
  TffSqlStmtID statement_ = 0;
  int32_t rowsAffected_ = -1;
};

}  // namespace ff
