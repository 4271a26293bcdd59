// Tab-separated cells as the tool reads and prints them: tab, line feed and backslash escaped.
#pragma once

#include <cstdio>
#include <string>

namespace tool {

// "U+20AC": how a character is named in messages.
inline std::string CodePointName(char32_t c) {
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(c));
  return name;
}

// The command line speaks UTF-8, tables Windows-1252: a character tables cannot store is refused.
std::string ToTableText(const std::string& utf8);

inline std::string EscapeCell(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\t')
      out += "\\t";
    else if (c == '\n')
      out += "\\n";
    else if (c == '\\')
      out += "\\\\";
    else
      out += c;
  }
  return out;
}

}  // namespace tool
