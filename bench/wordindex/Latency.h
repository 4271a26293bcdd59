// Latencies of repeated work in microseconds: the median and the 99th percentile.
#pragma once

#include <algorithm>
#include <functional>
#include <vector>

#include "bench/support/BenchReport.h"

namespace benchtext {

struct Latency {
  double median;
  double p99;
};

inline Latency Summarize(std::vector<double> times) {
  if (times.empty()) return {0, 0};
  std::sort(times.begin(), times.end());
  return {times[times.size() / 2], times[std::min(times.size() - 1, times.size() * 99 / 100)]};
}

// Microseconds one call of work takes.
inline double TimeOnce(const std::function<void()>& work) {
  bench::Stopwatch watch;
  work();
  return watch.Seconds() * 1e6;
}

// Runs work repeatedly and keeps its latencies.
inline Latency Measure(int rounds, const std::function<void()>& work) {
  std::vector<double> times;
  for (int i = 0; i < rounds; ++i) times.push_back(TimeOnce(work));
  return Summarize(std::move(times));
}

}  // namespace benchtext
