#include "csv/CsvWriter.h"

#include <stdexcept>

namespace csv {

CsvWriter::CsvWriter(std::ostream& out, char delimiter)
    : out_(out), delimiter_(delimiter), rowEnd_(delimiter == ',' ? "\r\n" : "\n") {}

bool CsvWriter::NeedsQuotes(std::string_view cell) const {
  // One pass over the cell: a search per special character would walk it four times.
  for (const char c : cell)
    if (c == delimiter_ || c == '"' || c == '\r' || c == '\n') return true;
  return false;
}

void CsvWriter::WriteCell(std::string_view cell) {
  if (!NeedsQuotes(cell)) {
    out_ << cell;
    return;
  }
  out_ << '"';
  for (size_t start = 0;;) {
    const size_t quote = cell.find('"', start);
    out_ << cell.substr(start, quote == std::string_view::npos ? std::string_view::npos : quote + 1 - start);
    if (quote == std::string_view::npos) break;
    out_ << '"';
    start = quote + 1;
  }
  out_ << '"';
}

void CsvWriter::WriteRow(const std::vector<std::string>& cells) {
  for (size_t i = 0; i < cells.size(); ++i) {
    if (i > 0) out_ << delimiter_;
    WriteCell(cells[i]);
  }
  // A row of one empty cell would read back as a blank line.
  if (cells.size() == 1 && cells[0].empty()) out_ << "\"\"";
  out_ << rowEnd_;
}

void CsvWriter::Flush() {
  out_.flush();
  if (!out_) throw std::runtime_error("the file cannot be written");
}

}  // namespace csv
