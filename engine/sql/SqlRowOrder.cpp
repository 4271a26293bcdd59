#include "engine/sql/SqlRowOrder.h"

#include <algorithm>

namespace ff::sql {

namespace {

template <typename T>
int Order(const std::optional<T>& a, const std::optional<T>& b) {
  if (!a || !b) return (a ? 1 : 0) - (b ? 1 : 0);
  if (*a < *b) return -1;
  return *b < *a ? 1 : 0;
}

int CompareField(const SqlRecordReader& a, const SqlRecordReader& b, int field, int type) {
  if (IsSqlIntegerType(type)) return Order(a.Integer(field), b.Integer(field));
  // std::string compares as unsigned char, the byte order of the code page.
  return Order(a.String(field), b.String(field));
}

}  // namespace

int CompareSqlRows(const SqlTableSchema& schema, const std::vector<SqlOrderKey>& keys, std::span<const uint8_t> a,
                   std::span<const uint8_t> b) {
  SqlRecordReader left(schema, a);
  SqlRecordReader right(schema, b);
  for (const SqlOrderKey& key : keys) {
    int result = CompareField(left, right, key.field, schema.Field(key.field).type);
    if (result != 0) return key.descending ? -result : result;
  }
  return 0;
}

void SortSqlRows(const SqlTableSchema& schema, const std::vector<SqlOrderKey>& keys, std::vector<SqlRow>& rows) {
  if (keys.empty()) return;
  // std::stable_sort is a merge sort: equal rows stay in production order.
  std::stable_sort(rows.begin(), rows.end(), [&](const SqlRow& a, const SqlRow& b) {
    return CompareSqlRows(schema, keys, a.record, b.record) < 0;
  });
}

}  // namespace ff::sql
