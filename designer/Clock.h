// Today's date for the elements that depend on it (the Years list, a date typed without a year).
// Tests fix it with ScopedToday so their results do not depend on when they run.
#pragma once

#include <QDate>
#include <optional>

namespace designer {

QDate Today();

class ScopedToday {
 public:
  explicit ScopedToday(QDate fixed);
  ~ScopedToday();
  ScopedToday(const ScopedToday&) = delete;
  ScopedToday& operator=(const ScopedToday&) = delete;

 private:
  std::optional<QDate> previous_;
};

}  // namespace designer
