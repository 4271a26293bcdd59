// One statement of a client: its source text, the parsed tree and the database it runs in.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/sql/SqlResultTable.h"
#include "engine/sql/SqlSyntaxTree.h"
#include "engine/sql/SqlTableAccess.h"

namespace ff::sql {

class SqlPreparedStatement {
 public:
  SqlPreparedStatement(uint32_t clientId, uint32_t databaseId, int timeout,
                       std::shared_ptr<SqlDatabaseAccess> database);

  // Parses and binds the text. Raises ESqlError: "Statement is empty"; "SQL syntax error"
  // with the error listing as reply text; the binding texts. A failure leaves it unprepared.
  void Prepare(std::string_view text);

  bool Prepared() const { return tree_ != nullptr; }
  bool IsSelect() const;
  std::unique_ptr<SqlResultTable> ExecuteSelect();
  int64_t ExecuteDelete();

  uint32_t ClientId() const { return clientId_; }
  uint32_t DatabaseId() const { return databaseId_; }
  int Timeout() const { return timeout_; }
  const std::string& Source() const { return source_; }

 private:
  SqlStatement& Tree();

  uint32_t clientId_;
  uint32_t databaseId_;
  int timeout_;
  std::shared_ptr<SqlDatabaseAccess> database_;
  std::string source_;
  std::unique_ptr<SqlStatement> tree_;
};

}  // namespace ff::sql
