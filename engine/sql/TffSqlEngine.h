// The SQL engine attached to the server engine: prepared statements kept by statement handle.
//
// Every call returns a result code. A failure's text goes into the reply stream as a 32-bit
// length and the text (for a syntax error, the parser's listing), which the client shows after
// "Query preparation failed: " or "Query execution failed: " and a line break.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "engine/common/ResultCodes.h"
#include "engine/sql/SqlPreparedStatement.h"
#include "engine/sql/SqlResultTable.h"
#include "engine/sql/SqlTableAccess.h"

namespace ff {

using TffStatementId = uint32_t;

// What the server engine provides to the SQL engine.
class SqlServerLink {
 public:
  virtual ~SqlServerLink() = default;
  // The open database of a client's database handle; null when the handle is unknown.
  virtual std::shared_ptr<sql::SqlDatabaseAccess> Database(uint32_t clientId, uint32_t databaseId) = 0;
  // Makes a read-only cursor on a select's result (which it then owns), appends the result's
  // dictionary, one byte and the 32-bit row count to reply, and returns the cursor ID.
  virtual uint32_t OpenResultCursor(uint32_t clientId, uint32_t databaseId, std::unique_ptr<sql::SqlResultTable> result,
                                    std::string& reply) = 0;
};

class TffSqlEngine {
 public:
  explicit TffSqlEngine(SqlServerLink& server) : server_(server) {}

  TffResult SQLAlloc(uint32_t clientId, uint32_t databaseId, int timeout, TffStatementId& stmtId);
  TffResult SQLPrepare(TffStatementId stmtId, std::string_view text, std::string& reply);
  // Runs the statement. The reply starts with the 32-bit cursor ID: for a select the server's
  // result cursor (never live, whatever liveResult asks), for a delete 0 followed by the rows
  // affected and the same count again.
  TffResult SQLExec(TffStatementId stmtId, bool liveResult, uint32_t& cursorId, std::string& reply);
  TffResult SQLFree(TffStatementId stmtId);
  // Frees every statement of a client that goes.
  void FreeClientStatements(uint32_t clientId);

  size_t StatementCount() const;

 private:
  std::shared_ptr<sql::SqlPreparedStatement> Find(TffStatementId stmtId) const;

  SqlServerLink& server_;
  mutable std::mutex mutex_;  // guards statements_ and nextId_
  std::map<TffStatementId, std::shared_ptr<sql::SqlPreparedStatement>> statements_;
  TffStatementId nextId_ = 1;
};

}  // namespace ff
