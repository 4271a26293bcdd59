// The one fixed string order of every string index: the root collation, so that the order stored
// in a B-tree never changes with the user's locale. Tertiary strength, or secondary for indexes
// that ignore case. Each thread keeps its own collators; pure printable-ASCII strings take a
// precomputed weight table that gives exactly the collation's order without converting anything.
#pragma once

#include <cstddef>
#include <cstdint>

namespace ff {

namespace collation {

// Compares Windows-1252 byte strings. Returns <0, 0 or >0.
int CompareAnsi(const uint8_t* a, size_t aLength, const uint8_t* b, size_t bLength, bool caseInsensitive);

// Compares UTF-16 strings.
int CompareWide(const char16_t* a, size_t aLength, const char16_t* b, size_t bLength, bool caseInsensitive);

// The same comparison without the ASCII shortcut, for checking the shortcut.
int CompareAnsiSlow(const uint8_t* a, size_t aLength, const uint8_t* b, size_t bLength, bool caseInsensitive);

}  // namespace collation

}  // namespace ff
