/*
 * Binds header cells to targets once, from left to right, so that rows can then be read by
 * position alone. Each accepted cell adds exactly one entry to targets_, which keeps it in step
 * with header_ and makes its size the cell count a row must have.
 */
#include "transfer/ColumnBinding.h"

#include "inventory/FieldName.h"
#include "transfer/CellValues.h"
#include "transfer/ImportRefused.h"

namespace transfer {

namespace {

[[noreturn]] void Refuse(int64_t line, size_t cell, const std::string& header, const std::string& problem) {
  // Cells are indexed from 0 but counted from 1 in messages.
  throw ImportRefused("Line " + std::to_string(line) + ", column " + std::to_string(cell + 1) + ": " +
                      QuotedCell(header) + " " + problem + ".");
}

}  // namespace

ColumnBinding::ColumnBinding(const std::vector<std::string>& header, int64_t line, const RecordColumns& columns)
    : header_(header) {
  bool idSeen = false;
  std::vector<bool> bound(columns.Columns().size(), false);
  for (size_t cell = 0; cell < header.size(); ++cell) {
    std::string problem;
    const std::optional<std::string> name = TableText(header[cell], problem);
    if (!name) Refuse(line, cell, header[cell], problem);
    if (inventory::FieldNameOf(*name).empty()) {
      targets_.push_back(kUnnamed);
      continue;
    }
    // An element may be named like one of the two columns of our own; the element comes first.
    std::optional<size_t> column = columns.Find(*name);
    // The order of these tests decides repeated names. With an element named "ID", the first "ID"
    // cell fills the element, a second is taken as the ignored record ID, and a third is refused
    // as a duplicate.
    if (column && !bound[*column]) {
      bound[*column] = true;
      targets_.push_back(static_cast<int>(*column));
    } else if (!idSeen && SameColumnName(*name, kIdHeader)) {
      idSeen = true;
      targets_.push_back(kIgnored);
    } else if (!picturesCell_ && SameColumnName(*name, kPicturesHeader)) {
      picturesCell_ = cell;
      targets_.push_back(kPictures);
    } else if (column) {
      Refuse(line, cell, header[cell], "names an element that an earlier column already fills");
    } else {
      Refuse(line, cell, header[cell], "is not the name of an element of the inventory");
    }
  }
}

}  // namespace transfer
