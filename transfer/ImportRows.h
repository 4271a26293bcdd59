// The rows of a file to import, each read, checked and converted for the inventory's columns:
// the same reading serves the pass that checks the whole file and the pass that writes it.
//
// Rows whose cells are all empty are skipped (spreadsheets leave them at the end). Every fault is
// an ImportRefused naming the line, the column and the value.
#pragma once

#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "csv/CsvReader.h"
#include "transfer/CellValues.h"
#include "transfer/ColumnBinding.h"
#include "transfer/RecordColumns.h"

namespace transfer {

struct ImportRow {
  int64_t line = 0;
  // One per element column; nothing for an element the file has no column for.
  std::vector<std::optional<CellValue>> values;
  // The Pictures cell's file names, in order.
  std::vector<std::string> pictures;
};

class ImportRows {
 public:
  // Opens the file and reads its header; raises ImportRefused when it cannot be opened or has
  // no header.
  ImportRows(const std::string& path, char delimiter, const RecordColumns& columns);
  ~ImportRows();

  const ColumnBinding& Binding() const { return *binding_; }
  // The next row with something in it; false at the end of the file.
  bool Next(ImportRow& row);

  // Raises ImportRefused for the value of a cell of the row on the given line.
  [[noreturn]] void Refuse(int64_t line, size_t cell, const std::string& value, const std::string& problem) const;

 private:
  std::vector<std::string> SplitPictures(const std::string& cell) const;

  const RecordColumns& columns_;
  std::ifstream file_;
  std::unique_ptr<csv::CsvReader> reader_;
  std::unique_ptr<ColumnBinding> binding_;
  std::vector<std::string> cells_;
};

}  // namespace transfer
