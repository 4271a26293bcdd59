// Binding: resolves the statement's table and column names against the table's schema.
//
// Field numbers are written into the statement tree's column references; a statement may be
// bound again (each execution rebinds against the table as it is then).
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/sql/SqlSyntaxTree.h"
#include "engine/sql/SqlTableSchema.h"

namespace ff::sql {

// Most columns an ORDER BY may list.
constexpr int kMaxSqlOrderColumns = 64;

struct SqlOrderKey {
  int field = 0;
  bool descending = false;
};

struct SqlBoundStatement {
  std::shared_ptr<const SqlTableSchema> schema;
  std::vector<int> selectedFields;  // in result order; every field for "*"
  std::vector<SqlOrderKey> orderKeys;
};

// Refuses a table name qualified with a database other than the current one.
void CheckSqlDatabaseName(const SqlStatement& statement, std::string_view currentDatabase);

// Raises ESqlError with the binding texts ("Unknown field:" and the others) on failure.
SqlBoundStatement BindSqlStatement(SqlStatement& statement, std::shared_ptr<const SqlTableSchema> schema);

}  // namespace ff::sql
