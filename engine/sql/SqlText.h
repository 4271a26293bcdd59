// Building statement text from values the program holds.
//
// A user's text enters a statement only through SqlStringLiteral, so it is always read as one
// string literal and can never change what the statement does.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace ff::sql {

// 'text' with every single quote written twice. A zero byte in text is kept, and the statement
// then fails to prepare rather than being read any other way.
std::string SqlStringLiteral(std::string_view text);

// "name" for a column name written exactly; nothing when the name cannot be quoted (it holds a
// double quote, a line break or a zero byte, which a quoted name cannot carry).
std::optional<std::string> SqlQuotedName(std::string_view name);

}  // namespace ff::sql
