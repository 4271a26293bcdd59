// The result of a select: a read-only table in memory whose fields are the selected columns
// with their types and lengths, records laid out as in any table (fields, then null flags).
//
// A BLOB field keeps the base table's BLOB number as it was read: a cursor on the result reads
// that BLOB's data from the base table, whose name Schema().TableName() gives.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "engine/sql/SqlTableSchema.h"

namespace ff::sql {

class SqlResultTable {
 public:
  SqlResultTable(std::shared_ptr<const SqlTableSchema> source, std::vector<int> selectedFields);

  const SqlTableSchema& Schema() const { return schema_; }
  size_t RowCount() const { return rows_.size(); }
  std::span<const uint8_t> Row(size_t i) const { return rows_.at(i); }

  // Appends the selected fields of a source record, values and null flags.
  void AppendFrom(std::span<const uint8_t> sourceRecord);

 private:
  std::shared_ptr<const SqlTableSchema> source_;
  std::vector<int> selected_;
  SqlFieldListSchema schema_;
  std::vector<std::vector<uint8_t>> rows_;
};

}  // namespace ff::sql
