/*
 * Converts command-line text to the tables' character set and throws, quoting the text and the
 * character's code point, when a character does not convert.
 */
#include "tools/TextCells.h"

#include <optional>
#include <stdexcept>

#include "platform/Win1252.h"

namespace tool {

std::string ToTableText(const std::string& utf8) {
  char32_t bad = 0;
  std::optional<std::string> text = platform::Utf8ToWin1252(utf8, &bad);
  if (!text)
    throw std::invalid_argument("\"" + utf8 + "\" holds a character tables cannot store (" + CodePointName(bad) + ")");
  return *text;
}

}  // namespace tool
