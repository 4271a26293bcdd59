// Which element each column of an imported file fills, read from its header row.
//
// A header cell names an element without regard to letter case or blanks. "ID" is read and
// ignored (records always get new IDs); "Pictures" holds the record's picture files. A blank
// header cell (a spreadsheet's unused column) may head only empty cells. Any other cell, or a
// second cell for the same element, is refused.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "transfer/RecordColumns.h"

namespace transfer {

class ColumnBinding {
 public:
  // What each cell of a row is for.
  static constexpr int kIgnored = -1;
  static constexpr int kPictures = -2;
  static constexpr int kUnnamed = -3;

  // Binds the header's cells (UTF-8); raises ImportRefused naming the line and the cell.
  ColumnBinding(const std::vector<std::string>& header, int64_t line, const RecordColumns& columns);

  size_t CellCount() const { return targets_.size(); }
  // The element column (index into RecordColumns::Columns) of a cell, kIgnored, kPictures or kUnnamed.
  int TargetOf(size_t cell) const { return targets_[cell]; }
  // The header cell as the file has it, for messages.
  const std::string& HeaderOf(size_t cell) const { return header_[cell]; }
  // The cell of the Pictures column, if the file has one.
  std::optional<size_t> PicturesCell() const { return picturesCell_; }

 private:
  std::vector<std::string> header_;
  std::vector<int> targets_;
  std::optional<size_t> picturesCell_;
};

}  // namespace transfer
