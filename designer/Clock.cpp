/*
 * Gives today's date from the system unless a ScopedToday has fixed it; each one restores the
 * value it found.
 */
#include "designer/Clock.h"

namespace designer {

namespace {
std::optional<QDate>& FixedToday() {
  static std::optional<QDate> fixed;
  return fixed;
}
}  // namespace

QDate Today() { return FixedToday().value_or(QDate::currentDate()); }

ScopedToday::ScopedToday(QDate fixed) : previous_(FixedToday()) { FixedToday() = fixed; }

ScopedToday::~ScopedToday() { FixedToday() = previous_; }

}  // namespace designer
