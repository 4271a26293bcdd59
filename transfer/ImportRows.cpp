/*
 * Reads a delimited file row by row into values ready to store. The constructor consumes the
 * header row and binds it; each Next then reads a row, strips formula guards and parses each cell
 * for the column its position is bound to. Reader errors are turned into ImportRefused, so callers
 * see one kind of refusal. The RecordColumns passed in are kept by reference and must outlive the
 * object.
 */
#include "transfer/ImportRows.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "transfer/FormulaGuard.h"
#include "transfer/ImportRefused.h"

namespace transfer {

namespace {

// Blanks count as content: a row with a single space in it is not skipped.
bool AllEmpty(const std::vector<std::string>& cells) {
  for (const std::string& cell : cells)
    if (!cell.empty()) return false;
  return true;
}

std::string_view TrimSpaces(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

}  // namespace

ImportRows::ImportRows(const std::string& path, char delimiter, const RecordColumns& columns)
    : columns_(columns), file_(path, std::ios::binary) {
  std::error_code error;
  // Opening a folder as a stream can succeed on some systems, so it is ruled out first. With the
  // error code the test does not throw, and a missing path falls through to the next check.
  if (std::filesystem::is_directory(path, error)) throw ImportRefused(path + " is a folder, not a file of records.");
  if (!file_) throw ImportRefused("The file " + path + " cannot be opened.");
  reader_ = std::make_unique<csv::CsvReader>(file_, delimiter);
  try {
    if (!reader_->ReadRow(cells_)) throw ImportRefused("The file " + path + " is empty: it has no header row.");
  } catch (const csv::CsvError& e) {
    throw ImportRefused("Line " + std::to_string(e.Line()) + ": " + e.what() + ".");
  }
  // The binding copies the header cells, which leaves cells_ free to be reused for the rows.
  binding_ = std::make_unique<ColumnBinding>(cells_, reader_->RowLine(), columns);
}

ImportRows::~ImportRows() = default;

void ImportRows::Refuse(int64_t line, size_t cell, const std::string& value, const std::string& problem) const {
  throw ImportRefused("Line " + std::to_string(line) + ", column " + QuotedCell(binding_->HeaderOf(cell)) + ": " +
                      QuotedCell(value) + " " + problem + ".");
}

// Empty names are dropped, so "a.jpg; b.jpg;" gives two names.
std::vector<std::string> ImportRows::SplitPictures(const std::string& cell) const {
  std::vector<std::string> names;
  size_t start = 0;
  for (;;) {
    const size_t end = std::min(cell.find(';', start), cell.size());
    const std::string_view name = TrimSpaces(std::string_view(cell).substr(start, end - start));
    if (!name.empty()) names.emplace_back(name);
    if (end == cell.size()) return names;
    start = end + 1;
  }
}

bool ImportRows::Next(ImportRow& row) {
  do {
    try {
      if (!reader_->ReadRow(cells_)) return false;
    } catch (const csv::CsvError& e) {
      throw ImportRefused("Line " + std::to_string(e.Line()) + ": " + e.what() + ".");
    }
  } while (AllEmpty(cells_));
  row.line = reader_->RowLine();
  // Must precede the loop, which indexes the binding by cell position.
  if (cells_.size() != binding_->CellCount())
    throw ImportRefused("Line " + std::to_string(row.line) + " has " + std::to_string(cells_.size()) +
                        " cells where the header has " + std::to_string(binding_->CellCount()) + ".");
  // The caller may pass the same row again, so values left from the previous one are cleared.
  // Columns the file lacks stay without a value.
  row.values.assign(columns_.Columns().size(), std::nullopt);
  row.pictures.clear();
  std::string problem;
  for (size_t cell = 0; cell < cells_.size(); ++cell) {
    // Done before parsing, since a guarded cell would otherwise keep its apostrophe; refusals also
    // quote the unguarded text.
    cells_[cell] = FormulaGuard::Unguarded(std::move(cells_[cell]));
    const int target = binding_->TargetOf(cell);
    if (target == ColumnBinding::kPictures) {
      row.pictures = SplitPictures(cells_[cell]);
    } else if (target == ColumnBinding::kUnnamed) {
      if (!cells_[cell].empty()) Refuse(row.line, cell, cells_[cell], "stands in a column without a header");
    } else if (target >= 0) {
      row.values[static_cast<size_t>(target)] =
          ParseCell(columns_.Columns()[static_cast<size_t>(target)], cells_[cell], problem);
      // An empty cell yields a filled optional, so having none here means ParseCell refused it and
      // set problem.
      if (!row.values[static_cast<size_t>(target)]) Refuse(row.line, cell, cells_[cell], problem);
    }
  }
  return true;
}

}  // namespace transfer
