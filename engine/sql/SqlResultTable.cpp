/*
 * Builds a compact schema from the selected columns, then copies each source record's chosen
 * fields into rows of that layout.
 */
#include "engine/sql/SqlResultTable.h"

#include <algorithm>

namespace ff::sql {

SqlResultTable::SqlResultTable(std::shared_ptr<const SqlTableSchema> source, std::vector<int> selectedFields)
    : source_(std::move(source)), selected_(std::move(selectedFields)), schema_(source_->TableName()) {
  for (int field : selected_) schema_.AddFieldLike(source_->Field(field));
}

void SqlResultTable::AppendFrom(std::span<const uint8_t> sourceRecord) {
  SqlRecordReader reader(*source_, sourceRecord);  // refuses a short buffer
  // The row starts with every field null, so null source fields can simply be skipped.
  std::vector<uint8_t> row = NewSqlRecord(schema_);
  for (size_t i = 0; i < selected_.size(); ++i) {
    int field = static_cast<int>(i);
    if (reader.IsNull(selected_[i])) continue;
    std::span<const uint8_t> bytes = reader.Bytes(selected_[i]);
    // Lengths match because AddFieldLike copied them; only the offsets differ.
    std::copy(bytes.begin(), bytes.end(), row.begin() + schema_.Field(field).offset);
    SetSqlRecordNull(schema_, row, field, false);
  }
  rows_.push_back(std::move(row));
}

}  // namespace ff::sql
