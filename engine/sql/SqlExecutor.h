// Runs a parsed statement against a database through the table-access interface.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

#include "engine/sql/SqlBinder.h"
#include "engine/sql/SqlResultTable.h"
#include "engine/sql/SqlSyntaxTree.h"
#include "engine/sql/SqlTableAccess.h"

namespace ff::sql {

struct SqlOpenedStatement {
  std::unique_ptr<SqlOpenTable> table;
  SqlBoundStatement bound;
};

// Checks the database name, opens the table ("Unable to open table: ..." when it cannot) and
// binds the statement against its schema.
SqlOpenedStatement OpenAndBindSql(SqlStatement& statement, SqlDatabaseAccess& database);

// Produces the rows satisfying the condition in the order the read plan gives, each once.
void ReadSqlRows(SqlOpenTable& table, const SqlTableSchema& schema, const SqlCondition* where,
                 const std::function<void(uint64_t refNum, std::span<const uint8_t>)>& produce);

// A select: the matching rows, sorted by the ORDER BY list, as a new result table.
std::unique_ptr<SqlResultTable> ExecuteSqlSelect(SqlStatement& statement, SqlDatabaseAccess& database,
                                                 int timeoutMs = -1);

// A delete: all matching rows or none; returns the number deleted.
int64_t ExecuteSqlDelete(SqlStatement& statement, SqlDatabaseAccess& database, int timeoutMs = -1);

}  // namespace ff::sql
