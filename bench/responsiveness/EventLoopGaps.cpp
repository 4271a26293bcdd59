/*
 * Runs a zero-interval timer between Start and Stop and keeps the longest time between its
 * timeouts; Stop adds the last stretch, so a step that blocks throughout still counts.
 */
#include "bench/responsiveness/EventLoopGaps.h"

#include <algorithm>

namespace bench {

EventLoopGaps::EventLoopGaps() {
  turn_.setInterval(0);
  connect(&turn_, &QTimer::timeout, this, [this] { Stamp(); });
  clock_.start();
}

void EventLoopGaps::Start() {
  longest_ = 0;
  last_ = clock_.nsecsElapsed();
  turn_.start();
}

double EventLoopGaps::Stop() {
  Stamp();
  turn_.stop();
  return static_cast<double>(longest_) / 1e6;
}

void EventLoopGaps::Stamp() {
  const qint64 now = clock_.nsecsElapsed();
  longest_ = std::max(longest_, now - last_);
  last_ = now;
}

}  // namespace bench
