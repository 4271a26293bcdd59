// Tab-separated cells as the tool reads and prints them: tab, line feed and backslash escaped.
#pragma once

#include <string>

namespace tool {

inline std::string EscapeCell(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\t') out += "\\t";
    else if (c == '\n') out += "\\n";
    else if (c == '\\') out += "\\\\";
    else out += c;
  }
  return out;
}

}  // namespace tool
