// Reading comma- (or tab-) separated values as RFC 4180 writes them, from a stream of bytes.
//
// A cell may be quoted; inside quotes a doubled quote is one quote and the delimiter and line
// breaks are part of the cell. Rows end at LF, CR LF or a lone CR; the last row needs no line
// break. A UTF-8 byte order mark at the very start is skipped. Cells come back as the bytes the
// file holds: converting them is the caller's business.
//
// The reader is lenient where a spreadsheet would be (a quote inside an unquoted cell is taken
// as it stands) and strict where guessing could change data: text after a closing quote, or a
// quote never closed, is an error naming the line.
#pragma once

#include <cstdint>
#include <istream>
#include <stdexcept>
#include <string>
#include <vector>

namespace csv {

class CsvError : public std::runtime_error {
 public:
  CsvError(int64_t line, const std::string& what) : std::runtime_error(what), line_(line) {}
  // The line (from 1) on which the faulty cell begins.
  int64_t Line() const { return line_; }

 private:
  int64_t line_;
};

class CsvReader {
 public:
  // A cell larger than this is taken for a damaged file rather than read into memory whole.
  static constexpr size_t kMaxCellBytes = size_t{64} << 20;

  explicit CsvReader(std::istream& in, char delimiter = ',');

  // The next row's cells; false at the end of the input. Raises CsvError for a malformed row and
  // std::runtime_error when the stream cannot be read.
  bool ReadRow(std::vector<std::string>& cells);
  // The line (from 1) on which the row last read begins; rows with quoted line breaks span lines.
  int64_t RowLine() const { return rowLine_; }

 private:
  // The next byte, or -1 at the end of the input.
  int Get();
  int Peek();
  void Fill();
  void AppendToCell(std::string& cell, char c);
  void ReadQuotedCell(std::string& cell);

  std::istream& in_;
  char delimiter_;
  std::vector<char> buffer_;
  size_t position_ = 0;
  size_t end_ = 0;
  bool atStart_ = true;
  bool exhausted_ = false;
  int64_t line_ = 1;
  int64_t rowLine_ = 0;
};

}  // namespace csv
