// Cells a spreadsheet would take for a formula. A cell beginning with "=", "+", "-", "@", a tab or
// a carriage return is written with a leading apostrophe, which spreadsheets show as text and never
// run; reading takes exactly that apostrophe off again, so an export imports back unchanged. A
// value that itself begins with apostrophes before such a character gets one more, for the same
// reason.
#pragma once

#include <string>

namespace transfer {

struct FormulaGuard {
  static std::string Guarded(std::string cell);
  static std::string Unguarded(std::string cell);
};

}  // namespace transfer
