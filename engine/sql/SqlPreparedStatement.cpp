/*
 * Takes a statement from text to a bound tree, which the execute methods then run against the same
 * database with the stored time-out. Prepare must succeed before either execute method, and Tree()
 * enforces that by raising an error.
 */
#include "engine/sql/SqlPreparedStatement.h"

#include "engine/sql/SqlErrors.h"
#include "engine/sql/SqlExecutor.h"
#include "engine/sql/SqlParser.h"

namespace ff::sql {

SqlPreparedStatement::SqlPreparedStatement(uint32_t clientId, uint32_t databaseId, int timeout,
                                           std::shared_ptr<SqlDatabaseAccess> database)
    : clientId_(clientId), databaseId_(databaseId), timeout_(timeout), database_(std::move(database)) {}

void SqlPreparedStatement::Prepare(std::string_view text) {
  // Dropped before anything can raise, so a failed Prepare cannot leave the previous statement
  // executable.
  tree_.reset();
  source_ = std::string(text);
  SqlParseResult parsed = ParseSql(source_);
  if (parsed.empty) RaisePrepareError(std::string(text::kStatementEmpty));
  if (!parsed.statement) RaisePrepareError(std::string(text::kSyntaxError), parsed.errors.Render(source_));
  // Binding opens the table only to learn its fields; each execution opens it again.
  OpenAndBindSql(*parsed.statement, *database_);
  // Stored only after binding has succeeded, so a non-null tree_ means parsed and bound.
  tree_ = std::move(parsed.statement);
}

SqlStatement& SqlPreparedStatement::Tree() {
  if (!tree_) RaiseExecError("The statement has not been prepared");
  return *tree_;
}

bool SqlPreparedStatement::IsSelect() const { return tree_ && tree_->kind == SqlStatement::Kind::kSelect; }

std::unique_ptr<SqlResultTable> SqlPreparedStatement::ExecuteSelect() {
  return ExecuteSqlSelect(Tree(), *database_, timeout_);
}

int64_t SqlPreparedStatement::ExecuteDelete() { return ExecuteSqlDelete(Tree(), *database_, timeout_); }

}  // namespace ff::sql
