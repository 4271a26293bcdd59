/*
 * Escapes text into literals, so it's becomes 'it''s', and refuses names that it cannot quote.
 */
#include "engine/sql/SqlText.h"

namespace ff::sql {

std::string SqlStringLiteral(std::string_view text) {
  std::string literal = "'";
  for (char c : text) {
    if (c == '\'') literal += '\'';
    literal += c;
  }
  literal += '\'';
  return literal;
}

std::optional<std::string> SqlQuotedName(std::string_view name) {
  // The explicit length 4 keeps the zero byte in the searched set; a plain C string would end
  // before it.
  if (name.find_first_of(std::string_view("\"\r\n\0", 4)) != std::string_view::npos) return std::nullopt;
  return "\"" + std::string(name) + "\"";
}

}  // namespace ff::sql
