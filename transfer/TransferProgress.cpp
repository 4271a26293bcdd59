/*
 * Thins out per-row calls before they reach the sink: a call must pass the row-count test, then
 * the every-64th-row test, then the one-second test, and the end of a step skips the last two.
 */
#include "transfer/TransferProgress.h"

#include <chrono>

namespace transfer {

// The clock is read here, so the first second counts from construction; clock_ must stay declared
// before lastReport_.
ThrottledProgress::ThrottledProgress(Sink sink, Clock clock)
    : sink_(std::move(sink)), clock_(std::move(clock)), lastReport_(clock_()) {}

double ThrottledProgress::SteadySeconds() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void ThrottledProgress::Rows(TransferStep step, int64_t done, int64_t total) {
  if (std::max(done, total) <= kQuietRows) return;
  // Asking the clock for every row would cost more than the row.
  const bool stepEnds = total > 0 && done == total;
  if (!stepEnds && done % 64 != 0) return;
  const double now = clock_();
  if (!stepEnds && now - lastReport_ < 1.0) return;
  lastReport_ = now;
  sink_(step, done, total);
}

}  // namespace transfer
