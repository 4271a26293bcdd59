// The characters an inventory name or an element name may hold: letters A to Z and a to z, digits,
// blank, "-" and "_". Every other character, each one above 127 included, is refused, so a name is
// always a safe folder, table and field name.
#pragma once

#include <optional>
#include <string_view>

namespace inventory {

inline bool IsNameCharacter(char32_t c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == ' ' || c == '-' || c == '_';
}

// The first refused character of a name, or nothing when every character is allowed.
inline std::optional<char32_t> FirstRefusedCharacter(std::u32string_view name) {
  for (char32_t c : name)
    if (!IsNameCharacter(c)) return c;
  return std::nullopt;
}

}  // namespace inventory
