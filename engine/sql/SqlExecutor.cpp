/*
 * Runs selects and deletes in stages: open the table and bind the statement, plan the read, walk
 * the plan's steps, and hand each surviving row to a callback. Both statements share
 * OpenAndBindSql and ReadSqlRows and differ in what the callback does with a row. Binding follows
 * opening because it needs the table's schema, and rows are read inside a transaction that is
 * committed before the function returns.
 */
#include "engine/sql/SqlExecutor.h"

#include <vector>

#include "engine/sql/SqlErrors.h"
#include "engine/sql/SqlEvaluator.h"
#include "engine/sql/SqlPlan.h"
#include "engine/sql/SqlRowOrder.h"

namespace ff::sql {

SqlOpenedStatement OpenAndBindSql(SqlStatement& statement, SqlDatabaseAccess& database) {
  CheckSqlDatabaseName(statement, database.DatabaseName());
  SqlOpenedStatement opened;
  std::string cause;
  try {
    opened.table = database.OpenTable(statement.tableName);
  } catch (const std::bad_alloc&) {
    // Running out of memory is passed on as it is, so that it is not reported as a table that
    // cannot be opened.
    throw;
  } catch (const std::exception& e) {
    opened.table.reset();
    cause = e.what();
  }
  // The fixed text, and what stood in the way when the engine said.
  if (!opened.table)
    RaisePrepareError(UnableToOpenTableText(statement.tableName) + (cause.empty() ? "" : " (" + cause + ")"));
  opened.bound = BindSqlStatement(statement, opened.table->Schema());
  return opened;
}

void ReadSqlRows(SqlOpenTable& table, const SqlTableSchema& schema, const SqlCondition* where,
                 const std::function<void(uint64_t refNum, std::span<const uint8_t>)>& produce) {
  SqlReadPlan plan = PlanSqlRead(where, schema, table.Indexes());
  SqlProducedRows produced;
  for (const SqlPlanStep& step : plan.steps) {
    SqlRowVisitor visit = [&](uint64_t refNum, std::span<const uint8_t> record) {
      SqlRecordReader row(schema, record);
      if (step.condition && !SqlConditionHolds(*step.condition, row)) return true;
      // Asked only after the condition held, so a row turned down by one step is not marked as
      // seen and a later step can still produce it.
      if (plan.skipRepeats && !produced.FirstTime(refNum)) return true;
      produce(refNum, record);
      return true;
    };
    // A step with an index but an empty range reads nothing.
    if (!step.index) {
      table.ScanSequential(visit);
    } else if (!step.range.Empty()) {
      table.ScanIndex(*step.index, step.range, visit);
    }
  }
}

std::unique_ptr<SqlResultTable> ExecuteSqlSelect(SqlStatement& statement, SqlDatabaseAccess& database, int timeoutMs) {
  SqlOpenedStatement opened = OpenAndBindSql(statement, database);
  const SqlBoundStatement& bound = opened.bound;
  auto result = std::make_unique<SqlResultTable>(bound.schema, bound.selectedFields);
  std::vector<SqlRow> rows;
  {
    std::unique_ptr<SqlTransaction> transaction = database.StartTransaction(*opened.table, false, timeoutMs);
    ReadSqlRows(*opened.table, *bound.schema, statement.where.get(),
                [&](uint64_t refNum, std::span<const uint8_t> record) {
                  if (bound.orderKeys.empty()) {
                    result->AppendFrom(record);
                  } else {
                    // The record is copied because sorting starts after the scan, when the
                    // callback that was lent the span has long returned.
                    rows.push_back({refNum, std::vector<uint8_t>(record.begin(), record.end())});
                  }
                });
    transaction->Commit();
  }
  SortSqlRows(*bound.schema, bound.orderKeys, rows);
  for (const SqlRow& row : rows) result->AppendFrom(row.record);
  return result;
}

int64_t ExecuteSqlDelete(SqlStatement& statement, SqlDatabaseAccess& database, int timeoutMs) {
  SqlOpenedStatement opened = OpenAndBindSql(statement, database);
  std::unique_ptr<SqlTransaction> transaction = database.StartTransaction(*opened.table, true, timeoutMs);
  // Collect first, delete after: deleting while a scan runs would disturb the scan.
  std::vector<uint64_t> doomed;
  ReadSqlRows(*opened.table, *opened.bound.schema, statement.where.get(),
              [&](uint64_t refNum, std::span<const uint8_t>) { doomed.push_back(refNum); });
  for (uint64_t refNum : doomed) opened.table->DeleteRow(refNum);
  // A DeleteRow that throws leaves before this line, and the transaction is then destroyed
  // uncommitted.
  transaction->Commit();
  return static_cast<int64_t>(doomed.size());
}

}  // namespace ff::sql
