// An in-memory database behind the SQL engine's table-access interface, for tests.
//
// Rows sit in numbered slots (the slot number is the reference number); a deleted slot is
// reused by the next insert, as in a table file. A writing (exclusive) transaction snapshots the
// slots and puts them back unless committed.
#pragma once

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/common/EngineMessages.h"
#include "engine/common/Exceptions.h"
#include "engine/sql/SqlTableAccess.h"
#include "platform/Win1252.h"

namespace ff::sql::testing {

// The state of one table. Open tables and transactions refer to it and do not copy it, so a delete
// through one FakeOpenTable is seen by the others at once.
struct FakeTableData {
  std::shared_ptr<SqlFieldListSchema> schema;
  // An empty optional marks a deleted row. Slots are not erased, so the reference numbers of the
  // other rows stay valid.
  std::vector<std::optional<std::vector<uint8_t>>> slots;
  std::vector<SqlIndexInfo> indexes;
  bool lockedByOther = false;
  // With 2, two deletes succeed and the third raises kDiskFull. The count then stays at 0, so
  // later deletes fail too until a test resets it.
  int deletesBeforeFailure = -1;  // >= 0: that many deletes succeed, then one fails
  int openCount = 0;

  // Adds a row into the first free slot; returns its reference number.
  uint64_t Insert(std::vector<uint8_t> record) {
    for (size_t i = 0; i < slots.size(); ++i) {
      if (!slots[i]) {
        slots[i] = std::move(record);
        return i;
      }
    }
    slots.push_back(std::move(record));
    return slots.size() - 1;
  }

  size_t LiveRows() const {
    return static_cast<size_t>(std::count_if(slots.begin(), slots.end(), [](const auto& s) { return s.has_value(); }));
  }
};

class FakeOpenTable : public SqlOpenTable {
 public:
  explicit FakeOpenTable(FakeTableData& data) : data_(data) { ++data_.openCount; }
  ~FakeOpenTable() override { --data_.openCount; }

  std::shared_ptr<const SqlTableSchema> Schema() const override { return data_.schema; }
  std::vector<SqlIndexInfo> Indexes() const override { return data_.indexes; }

  // Visits live rows in slot order and stops as soon as the visitor returns false.
  void ScanSequential(const SqlRowVisitor& visit) override {
    for (size_t i = 0; i < data_.slots.size(); ++i)
      if (data_.slots[i] && !visit(i, *data_.slots[i])) return;
  }

  // The index must be the number of an entry in Indexes(), since the search result is used without
  // a check.
  void ScanIndex(int index, const SqlIntegerRange& range, const SqlRowVisitor& visit) override {
    const SqlIndexInfo& info = *std::find_if(data_.indexes.begin(), data_.indexes.end(),
                                             [&](const SqlIndexInfo& i) { return i.number == index; });
    ++indexScans;
    // Pairs of key value and slot, so sorting orders rows by value and equal values by slot.
    // Values 7, 3, 7 in slots 0, 1, 2 are visited as 1, 0, 2.
    std::vector<std::pair<int64_t, uint64_t>> entries;
    for (size_t i = 0; i < data_.slots.size(); ++i) {
      if (!data_.slots[i]) continue;
      std::optional<int64_t> v = SqlRecordReader(*data_.schema, *data_.slots[i]).Integer(info.firstField);
      // Both ends of the range are included. A row whose field gives no integer is left out.
      if (v && *v >= range.low && *v <= range.high) entries.push_back({*v, i});
    }
    std::sort(entries.begin(), entries.end());
    // The matches were collected beforehand, so the visitor must not delete a row that is still to
    // come.
    for (const auto& [value, ref] : entries)
      if (!visit(ref, *data_.slots[ref])) return;
  }

  void DeleteRow(uint64_t refNum) override {
    // Raised before the slot is touched, so a failing delete leaves its row in place.
    if (data_.deletesBeforeFailure == 0) RaiseEngineError(msg::kDiskFull);
    if (data_.deletesBeforeFailure > 0) --data_.deletesBeforeFailure;
    data_.slots.at(refNum).reset();
  }

  // Counts for this open table alone, so a test can tell whether a query went through an index.
  int indexScans = 0;

 private:
  FakeTableData& data_;
};

class FakeTransaction : public SqlTransaction {
 public:
  // Only a writing transaction has anything to put back.
  FakeTransaction(FakeTableData& data, bool writes) : data_(data), writes_(writes) {
    if (writes_) saved_ = data.slots;
  }
  ~FakeTransaction() override {
    // Puts back all slots as they were at the start, on an exception as well, because the
    // destructor runs then too. Other fields, such as deletesBeforeFailure, keep their values.
    if (writes_ && !committed_) data_.slots = saved_;
  }
  void Commit() override { committed_ = true; }

 private:
  FakeTableData& data_;
  bool writes_;
  std::vector<std::optional<std::vector<uint8_t>>> saved_;
  bool committed_ = false;
};

class FakeSqlDatabase : public SqlDatabaseAccess {
 public:
  explicit FakeSqlDatabase(std::string name = "Inventory") : name_(std::move(name)) {}

  FakeTableData& AddTable(std::shared_ptr<SqlFieldListSchema> schema) {
    // Keyed by the upper-case name, so lookups ignore letter case. The returned reference stays
    // valid as more tables are added, because std::map does not move its elements.
    FakeTableData& data = tables_[platform::AnsiUpper(schema->TableName())];
    data.schema = std::move(schema);
    return data;
  }

  std::string DatabaseName() const override { return name_; }

  int lastTimeoutMs = 0;

  std::unique_ptr<SqlOpenTable> OpenTable(const std::string& tableName) override {
    auto found = tables_.find(platform::AnsiUpper(tableName));
    if (found == tables_.end()) RaiseEngineError(msg::kTableMissing, {tableName});
    // The open table refers to the map's entry, so this database must outlive it.
    return std::make_unique<FakeOpenTable>(found->second);
  }

  std::unique_ptr<SqlTransaction> StartTransaction(SqlOpenTable& table, bool exclusiveLock, int timeoutMs) override {
    lastTimeoutMs = timeoutMs;
    // Finds the data by the table's name, so the transaction covers the whole table and not just
    // the rows reached through this object.
    FakeTableData& data = tables_[platform::AnsiUpper(table.Schema()->TableName())];
    // Only an exclusive request is refused; a reading transaction still starts while the table is
    // marked as locked.
    if (exclusiveLock && data.lockedByOther)
      RaiseEngineError(msg::kLockRejectedFile, {"Exclusive", "Table", table.Schema()->TableName()});
    return std::make_unique<FakeTransaction>(data, exclusiveLock);
  }

 private:
  std::string name_;
  std::map<std::string, FakeTableData> tables_;
};

}  // namespace ff::sql::testing
