// Wall-clock and processor time of a piece of work. On a machine shared with other programs the
// processor time is the steadier figure: waiting for a turn on a core does not count in it.
#pragma once

#include <time.h>

#include "bench/support/BenchReport.h"

namespace benchtext {

struct BuildTime {
  double seconds = 0;
  double cpuSeconds = 0;
};

class BuildWatch {
 public:
  BuildWatch() { Restart(); }
  void Restart() {
    wall_.Restart();
    cpuStart_ = Cpu();
  }
  // Adds the time since the last start to total.
  void AddTo(BuildTime& total) const {
    total.seconds += wall_.Seconds();
    total.cpuSeconds += Cpu() - cpuStart_;
  }

 private:
  static double Cpu() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
  }

  bench::Stopwatch wall_;
  double cpuStart_ = 0;
};

}  // namespace benchtext
