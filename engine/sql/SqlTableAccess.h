// What the SQL engine needs from the table layer to run a statement.
//
// The server engine implements these over its tables, cursors, locks and transactions; the SQL
// engine only reads rows through them and deletes rows by reference number. Failures are raised
// as engine exceptions (EffException) and reach the client as result codes.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/sql/SqlPlan.h"
#include "engine/sql/SqlTableSchema.h"

namespace ff::sql {

// Called for each row read; return false to stop the scan.
using SqlRowVisitor = std::function<bool(uint64_t refNum, std::span<const uint8_t> record)>;

// A table opened for one statement; closed when the object goes.
class SqlOpenTable {
 public:
  virtual ~SqlOpenTable() = default;

  virtual std::shared_ptr<const SqlTableSchema> Schema() const = 0;
  // The table's indexes with fields (the sequential access index is not among them).
  virtual std::vector<SqlIndexInfo> Indexes() const = 0;

  // Every row in ascending reference-number order.
  virtual void ScanSequential(const SqlRowVisitor& visit) = 0;
  // The rows whose index key's first field lies in range, in the index's order.
  virtual void ScanIndex(int index, const SqlIntegerRange& range, const SqlRowVisitor& visit) = 0;
  // Deletes a row with its index keys and BLOBs; only inside a transaction of this table.
  virtual void DeleteRow(uint64_t refNum) = 0;
};

// A transaction on the statement's database; rolled back when dropped without Commit.
class SqlTransaction {
 public:
  virtual ~SqlTransaction() = default;
  virtual void Commit() = 0;
};

// The database a statement runs in.
class SqlDatabaseAccess {
 public:
  virtual ~SqlDatabaseAccess() = default;

  virtual std::string DatabaseName() const = 0;
  // Opens a table by name; returns null or raises when it cannot.
  virtual std::unique_ptr<SqlOpenTable> OpenTable(const std::string& tableName) = 0;
  // Starts a transaction. With exclusiveLock it holds an exclusive lock on the table and checks
  // that the table may be written; a refused lock raises the rejected-lock error. Lock waits
  // last at most timeoutMs (-1: the database's own time-out).
  virtual std::unique_ptr<SqlTransaction> StartTransaction(SqlOpenTable& table, bool exclusiveLock, int timeoutMs) = 0;
};

}  // namespace ff::sql
