// Writing comma- (or tab-) separated values as RFC 4180 asks: a cell holding the delimiter, a
// quote or a line break is quoted, with its quotes doubled; every other cell is written as it is.
#pragma once

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace csv {

class CsvWriter {
 public:
  // Comma-separated rows end in CR LF, as the RFC has it; tab-separated ones in LF, as the tools
  // that read them expect.
  explicit CsvWriter(std::ostream& out, char delimiter = ',');

  void WriteRow(const std::vector<std::string>& cells);
  // Raises std::runtime_error when the stream has failed (a full disk, a closed pipe).
  void Flush();

 private:
  bool NeedsQuotes(std::string_view cell) const;
  void WriteCell(std::string_view cell);

  std::ostream& out_;
  char delimiter_;
  const char* rowEnd_;
};

}  // namespace csv
