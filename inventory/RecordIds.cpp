/*
 * Finds the highest ID in use and derives the next new ones from it. Highest's result can go
 * straight into NextAfter, an empty table passing as nothing. Gaps left below the highest ID are
 * not filled.
 */
#include "inventory/RecordIds.h"

#include <algorithm>
#include <limits>

#include "engine/client/TffTable.h"
#include "engine/table/DataDictionary.h"

namespace inventory {

namespace {

constexpr const char* kIdField = "ID";

// The name of an ascending index on the ID field alone; empty when the table has none.
std::string IdIndexOf(const ff::TffTable& table) {
  const ff::TffDataDictionary* dictionary = table.Dictionary();
  if (dictionary == nullptr) return {};
  const int32_t field = dictionary->GetFieldFromName(kIdField);
  // Index 0 is passed over, and a table without the field skips the loop.
  for (int32_t i = 1; field >= 0 && i < dictionary->IndexCount(); ++i) {
    const ff::TffIndexDescriptor& index = dictionary->Index(i);
    if (index.fields.size() == 1 && index.fields[0] == field && index.ascending) return index.name;
  }
  return {};
}

}  // namespace

// Adding 1 in 64 bits keeps the largest 32-bit ID from wrapping before the test. Highest 41 with
// count 3 gives 42, the last being 44.
std::optional<int32_t> RecordIds::NextAfter(std::optional<int32_t> highest, int64_t count) {
  const int64_t next = std::max<int64_t>(highest.value_or(0), 0) + 1;
  if (count < 1 || next + count - 1 > std::numeric_limits<int32_t>::max()) return std::nullopt;
  return static_cast<int32_t>(next);
}

std::optional<int32_t> RecordIds::Highest(ff::TffTable& table) {
  ff::TField& id = table.FieldByName(kIdField);
  const std::string index = IdIndexOf(table);
  if (!index.empty()) {
    table.SetIndexName(index);
    table.Last();
    if (table.IsEmpty()) return std::nullopt;
    return id.AsInteger();
  }
  // The first row's own ID seeds the maximum, so a table of negative IDs does not answer 0.
  std::optional<int32_t> highest;
  for (table.First(); !table.Eof(); table.Next()) highest = std::max(highest.value_or(id.AsInteger()), id.AsInteger());
  return highest;
}

}  // namespace inventory
