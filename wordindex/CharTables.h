// The character tables of Windows-1252 that word cutting and the like key use.
//
// The upper-case table maps each code to its ANSI upper case, so accented letters stay accented
// (é becomes É). The normal table also folds the accented Latin-1 letters to their base letter; it
// serves the like key and accent-blind comparison, never the stored words.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace rb {

const std::array<uint8_t, 256>& UpperTable();
const std::array<uint8_t, 256>& NormalTable();

// Upper-cases text in place with the upper-case table.
void AnsiUpperInPlace(char* text, size_t length);

// The five-character like key: two normalized letters and three sound codes (ROBERT -> RO163).
std::string LikeKey(std::string_view word);

}  // namespace rb
