// ORDER BY: the order of two rows on the listed columns, and a stable sort of collected rows.
//
// Null sorts before any value; integers compare numerically, strings byte by byte on their
// Windows-1252 codes; DESC turns a column's order round. Rows equal on every listed column keep
// the order in which the table produced them.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/sql/SqlBinder.h"
#include "engine/sql/SqlTableSchema.h"

namespace ff::sql {

// A row as read from a table: its reference number and a copy of its record buffer.
struct SqlRow {
  uint64_t refNum = 0;
  std::vector<uint8_t> record;
};

// Negative, zero or positive as a sorts before, with or after b.
int CompareSqlRows(const SqlTableSchema& schema, const std::vector<SqlOrderKey>& keys, std::span<const uint8_t> a,
                   std::span<const uint8_t> b);

void SortSqlRows(const SqlTableSchema& schema, const std::vector<SqlOrderKey>& keys, std::vector<SqlRow>& rows);

}  // namespace ff::sql
