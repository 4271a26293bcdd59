/*
 * Turns the definition's rows into the list of columns a record has in a file, and matches header
 * cells to them. The constructor keeps the order of the rows it is given, so a column's index here
 * is its position in tab order.
 */
#include "transfer/RecordColumns.h"

#include "inventory/ElementKind.h"
#include "inventory/FieldName.h"
#include "platform/PathResolver.h"

namespace transfer {

namespace {

bool HasColumn(int kind) {
  switch (kind) {
    case inventory::ekText:
    case inventory::ekMoney:
    case inventory::ekQuantity:
    case inventory::ekDate:
    case inventory::ekTime:
    case inventory::ekMemo:
    case inventory::ekDropDown:
      return true;
    default:
      return false;
  }
}

}  // namespace

bool SameColumnName(std::string_view a, std::string_view b) {
  return platform::SameNameNoCase(inventory::FieldNameOf(a), inventory::FieldNameOf(b));
}

RecordColumns::RecordColumns(const inventory::DefinitionRows& rowsInTabOrder) {
  for (const inventory::DefinitionRow& row : rowsInTabOrder) {
    // A picture element sets the flag but adds no column, so it does not shift the indexes of the
    // others.
    if (row.type == inventory::ekPicture) hasPicture_ = true;
    if (HasColumn(row.type))
      columns_.push_back({row.type, row.name, inventory::StoredFieldNameOf(row.name), row.length});
  }
}

std::vector<std::string> RecordColumns::IndexedFields() const {
  std::vector<std::string> fields;
  for (const RecordColumn& column : columns_)
    if (inventory::IsWordIndexed(column.kind)) fields.push_back(column.field);
  return fields;
}

// Returns an index into Columns(); if two names match alike, the first in tab order wins.
std::optional<size_t> RecordColumns::Find(std::string_view header) const {
  for (size_t i = 0; i < columns_.size(); ++i)
    if (SameColumnName(header, columns_[i].name)) return i;
  return std::nullopt;
}

}  // namespace transfer
