#include "transfer/FormulaGuard.h"

#include <cstring>

namespace transfer {

namespace {

// True when the cell, past any apostrophes, begins like a formula.
bool LooksLikeFormula(const std::string& cell) {
  const size_t first = cell.find_first_not_of('\'');
  return first != std::string::npos && std::strchr("=+-@\t\r", cell[first]) != nullptr && cell[first] != '\0';
}

}  // namespace

std::string FormulaGuard::Guarded(std::string cell) {
  if (LooksLikeFormula(cell)) cell.insert(0, 1, '\'');
  return cell;
}

std::string FormulaGuard::Unguarded(std::string cell) {
  if (!cell.empty() && cell[0] == '\'' && LooksLikeFormula(cell)) cell.erase(0, 1);
  return cell;
}

}  // namespace transfer
