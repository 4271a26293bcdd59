#include "engine/sql/SqlErrorListing.h"

#include <algorithm>

#include "engine/common/TextFormat.h"

namespace ff::sql {

namespace {
constexpr std::string_view kLineBreak = "\r\n";
constexpr std::string_view kMarker = "*****  ";
}  // namespace

void SqlErrorListing::Add(int line, int column, std::string message) {
  errors_.push_back({line, column, std::move(message)});
}

std::vector<std::string_view> SplitSourceLines(std::string_view source) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  size_t i = 0;
  while (i < source.size()) {
    char c = source[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(source.substr(start, i - start));
      i += (c == '\r' && i + 1 < source.size() && source[i + 1] == '\n') ? 2 : 1;
      start = i;
    } else {
      ++i;
    }
  }
  lines.push_back(source.substr(start));
  return lines;
}

std::string SqlErrorListing::Render(std::string_view source) const {
  std::vector<std::string_view> lines = SplitSourceLines(source);
  int lastErrorLine = 0;
  for (const Error& e : errors_) lastErrorLine = std::max(lastErrorLine, e.line);
  // A text ending in a line break leaves an empty last line; it is shown only when an error
  // (such as a missing word at the end) points at it.
  if (lines.size() > 1 && lines.back().empty() && static_cast<int>(lines.size()) > lastErrorLine) lines.pop_back();
  while (static_cast<int>(lines.size()) < lastErrorLine) lines.emplace_back();

  std::string out;
  for (size_t n = 0; n < lines.size(); ++n) {
    int lineNo = static_cast<int>(n) + 1;
    std::string text(lines[n]);
    std::replace(text.begin(), text.end(), '\0', ' ');
    out += FormatText("%5d  ", {lineNo});
    out += text;
    out += kLineBreak;
    for (const Error& e : errors_) {
      if (e.line != lineNo) continue;
      out += kMarker;
      // Blanks up to the column, but a tab where the line has one, so the marker lines up.
      for (int i = 0; i < e.column - 1; ++i)
        out += (static_cast<size_t>(i) < text.size() && text[i] == '\t') ? '\t' : ' ';
      out += "^ ";
      out += e.message;
      out += kLineBreak;
    }
  }
  out += FormatText("%5d error", {Count()});
  if (Count() > 1) out += "s";
  return out;
}

}  // namespace ff::sql
