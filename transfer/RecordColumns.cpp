#include "transfer/RecordColumns.h"

#include "designer/ElementKind.h"
#include "designer/FieldName.h"
#include "platform/PathResolver.h"

namespace transfer {

namespace {

bool HasColumn(int kind) {
  switch (kind) {
    case designer::ekText:
    case designer::ekMoney:
    case designer::ekQuantity:
    case designer::ekDate:
    case designer::ekTime:
    case designer::ekMemo:
    case designer::ekDropDown:
      return true;
    default:
      return false;
  }
}

}  // namespace

bool SameColumnName(std::string_view a, std::string_view b) {
  return platform::SameNameNoCase(designer::FieldNameOf(a), designer::FieldNameOf(b));
}

RecordColumns::RecordColumns(const designer::DefinitionRows& rowsInTabOrder) {
  for (const designer::DefinitionRow& row : rowsInTabOrder) {
    if (row.type == designer::ekPicture) hasPicture_ = true;
    if (HasColumn(row.type)) columns_.push_back({row.type, row.name, designer::StoredFieldNameOf(row.name), row.length});
  }
}

std::vector<std::string> RecordColumns::IndexedFields() const {
  std::vector<std::string> fields;
  for (const RecordColumn& column : columns_)
    if (column.kind == designer::ekText || column.kind == designer::ekMemo || column.kind == designer::ekDropDown)
      fields.push_back(column.field);
  return fields;
}

std::optional<size_t> RecordColumns::Find(std::string_view header) const {
  for (size_t i = 0; i < columns_.size(); ++i)
    if (SameColumnName(header, columns_[i].name)) return i;
  return std::nullopt;
}

}  // namespace transfer
