// How far an import or export has come, for whoever shows it.
#pragma once

#include <cstdint>
#include <functional>

namespace transfer {

enum class TransferStep { kChecking, kWriting, kIndexing, kCommitting, kExporting };

class TransferProgress {
 public:
  virtual ~TransferProgress() = default;
  // After each row of a step; total is 0 while it is not known (the check counts the rows).
  virtual void Rows(TransferStep step, int64_t done, int64_t total) = 0;
};

// For a caller that shows nothing.
class NoProgress final : public TransferProgress {
 public:
  void Rows(TransferStep, int64_t, int64_t) override {}
};

// Passes the figures on at most once a second, and only once a file has more rows than a person
// would wait for; the last figures of a step are passed on when the step ends.
class ThrottledProgress : public TransferProgress {
 public:
  static constexpr int64_t kQuietRows = 5000;
  using Sink = std::function<void(TransferStep step, int64_t done, int64_t total)>;
  using Clock = std::function<double()>;  // seconds, from any start

  explicit ThrottledProgress(Sink sink, Clock clock = SteadySeconds);
  void Rows(TransferStep step, int64_t done, int64_t total) override;

  static double SteadySeconds();

 private:
  Sink sink_;
  Clock clock_;
  double lastReport_;
};

}  // namespace transfer
