/*
 * Turns a byte stream into rows of cells through a 64 KiB buffer. The unread bytes lie between
 * position_ and end_; Fill moves them to the front and reads more behind them, and Peek and Get
 * take single bytes from there. ReadRow uses these for the structure of a row but copies unquoted
 * cells in runs. Line breaks are counted in line_ as they are consumed, inside quotes too, which
 * gives each row its starting line.
 */
#include "csv/CsvReader.h"

#include <cstring>

namespace csv {

namespace {

constexpr size_t kBufferBytes = size_t{1} << 16;
constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";

}  // namespace

CsvReader::CsvReader(std::istream& in, char delimiter) : in_(in), delimiter_(delimiter), buffer_(kBufferBytes) {}

void CsvReader::Fill() {
  if (exhausted_) return;
  // Keeps what is left, so a look-ahead across the buffer's end still sees it.
  const size_t left = end_ - position_;
  std::memmove(buffer_.data(), buffer_.data() + position_, left);
  position_ = 0;
  end_ = left;
  in_.read(buffer_.data() + end_, static_cast<std::streamsize>(buffer_.size() - end_));
  end_ += static_cast<size_t>(in_.gcount());
  if (in_.bad()) throw std::runtime_error("the file cannot be read");
  if (in_.eof()) exhausted_ = true;
}

int CsvReader::Peek() {
  if (position_ == end_) Fill();
  // Unsigned, so that a byte 0xFF is 255 and not mistaken for the -1 of the end.
  return position_ == end_ ? -1 : static_cast<unsigned char>(buffer_[position_]);
}

int CsvReader::Get() {
  const int c = Peek();
  if (c >= 0) ++position_;
  return c;
}

void CsvReader::AppendToCell(std::string& cell, char c) {
  if (cell.size() >= kMaxCellBytes) throw CsvError(line_, "a cell is larger than 64 MiB");
  cell.push_back(c);
}

void CsvReader::ReadQuotedCell(std::string& cell) {
  const int64_t startLine = line_;
  for (;;) {
    const int c = Get();
    if (c < 0) throw CsvError(startLine, "a quoted cell is never closed");
    if (c == '"') {
      // A quote followed by another stands for one: after the opening quote, a""b" gives a"b and
      // ends the cell.
      if (Peek() != '"') return;
      Get();
    } else if (c == '\n' || (c == '\r' && Peek() != '\n')) {
      ++line_;
    }
    AppendToCell(cell, static_cast<char>(c));
  }
}

bool CsvReader::ReadRow(std::vector<std::string>& cells) {
  cells.clear();
  if (atStart_) {
    atStart_ = false;
    while (end_ - position_ < 3 && !exhausted_) Fill();
    if (end_ - position_ >= 3 && std::memcmp(buffer_.data() + position_, kByteOrderMark, 3) == 0) position_ += 3;
  }
  // Only the end of the input gives false here; a blank line is a row of one empty cell.
  if (Peek() < 0) return false;
  rowLine_ = line_;
  for (;;) {
    // Added before a byte is looked at, so a row that ends in a delimiter gets an empty last cell.
    std::string& cell = cells.emplace_back();
    if (Peek() == '"') {
      Get();
      ReadQuotedCell(cell);
      const int next = Peek();
      if (next >= 0 && next != delimiter_ && next != '\n' && next != '\r')
        throw CsvError(line_, "a quoted cell goes on after its closing quote");
    } else {
      // The bytes up to the next delimiter or line break, a buffer at a time.
      for (;;) {
        if (position_ == end_ && (Fill(), position_ == end_)) break;
        size_t stop = position_;
        while (stop < end_) {
          const char c = buffer_[stop];
          if (c == delimiter_ || c == '\n' || c == '\r') break;
          ++stop;
        }
        if (cell.size() + (stop - position_) > kMaxCellBytes) throw CsvError(line_, "a cell is larger than 64 MiB");
        cell.append(buffer_.data() + position_, stop - position_);
        position_ = stop;
        if (stop < end_) break;
      }
    }
    const int c = Get();
    if (c == delimiter_) continue;
    if (c == '\r' && Peek() == '\n') Get();
    // A last row without a line break leaves the count alone.
    if (c >= 0) ++line_;
    return true;
  }
}

}  // namespace csv
