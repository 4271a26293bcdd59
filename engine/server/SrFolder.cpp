#include "engine/server/SrFolder.h"

#include <algorithm>
#include <chrono>

#include "engine/table/CommitJournal.h"

namespace ff {

TffSrFolder::TffSrFolder(FileSystem& files, std::string path, bool readOnlyEngine)
    : files_(files), path_(std::move(path)), readOnlyEngine_(readOnlyEngine), config_(files, path_) {
  if (readOnlyEngine_) return;
  // Commits a crash cut short are finished first, so the counters start above their LSNs.
  CommitJournal::Recover(files_, path_);
  counters_ = config_.Open();
}

TffSrFolder::~TffSrFolder() {
  if (readOnlyEngine_) return;
  try {
    config_.Close(counters_);
  } catch (const std::exception&) {
    // The counters are recomputed from the tables next time; nothing is lost.
  }
}

TffSrFolder::LsnGrant TffSrFolder::TakeLsn(uint32_t commitLsn, uint32_t highestRunningLsn) {
  std::lock_guard guard(lock_);
  uint32_t shift = 0;
  if (counters_.nextLsn == UINT32_MAX) {
    using namespace std::chrono;
    counters_.rolloverTime = duration<double>(system_clock::now().time_since_epoch()).count() / 86400.0 + 25569.0;
    // With nothing running the commit LSN is all bits set: everything starts again from 1.
    shift = commitLsn == UINT32_MAX ? highestRunningLsn : (commitLsn > 2 ? commitLsn - 2 : 0);
    counters_.nextLsn = (highestRunningLsn > shift ? highestRunningLsn - shift : 0) + 1;
  }
  return {counters_.nextLsn++, shift};
}

void TffSrFolder::RaiseNextLsn(uint32_t lsn) {
  std::lock_guard guard(lock_);
  counters_.nextLsn = std::max(counters_.nextLsn, lsn);
}

TransactionCounters TffSrFolder::Counters() const {
  std::lock_guard guard(lock_);
  return counters_;
}

}  // namespace ff
