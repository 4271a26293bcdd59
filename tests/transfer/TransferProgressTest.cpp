/*
 * Drives the progress throttle with a hand-set clock and records what it lets through, so the
 * timing rules are checked without waiting.
 */
#include <gtest/gtest.h>

#include <vector>

#include "transfer/TransferProgress.h"

namespace transfer {
namespace {

struct Report {
  TransferStep step;
  int64_t done;
  int64_t total;
  bool operator==(const Report&) const = default;
};

// Both callbacks capture this, so a copied Recorder would still write to the original's reports
// and read its clock.
struct Recorder {
  double now = 0;
  std::vector<Report> reports;
  ThrottledProgress progress{[this](TransferStep step, int64_t done, int64_t total) {
                               reports.push_back({step, done, total});
                             },
                             [this] { return now; }};
};

TEST(ThrottledProgress, ReportsAtMostOnceASecondAndTheEndOfEachStep) {
  Recorder r;
  for (int64_t row = 1; row <= 20000; ++row) {
    r.now = row * 0.0001;  // 10 000 rows a second
    r.progress.Rows(TransferStep::kWriting, row, 20000);
  }
  // Row 10000 falls on the first full second, and the report comes at 10048, the next multiple of
  // 64. The last row is only 0.9952 seconds later, so its report is owed to the step's end.
  EXPECT_EQ(r.reports,
            (std::vector<Report>{{TransferStep::kWriting, 10048, 20000}, {TransferStep::kWriting, 20000, 20000}}));
}

TEST(ThrottledProgress, SmallFilesAreQuiet) {
  Recorder r;
  for (int64_t row = 1; row <= ThrottledProgress::kQuietRows; ++row) {
    r.now = row;  // however slow
    r.progress.Rows(TransferStep::kChecking, row, 0);
    // At the last row done equals total, yet even the step's end goes unreported at exactly
    // kQuietRows.
    r.progress.Rows(TransferStep::kWriting, row, ThrottledProgress::kQuietRows);
  }
  EXPECT_TRUE(r.reports.empty());
}

}  // namespace
}  // namespace transfer
