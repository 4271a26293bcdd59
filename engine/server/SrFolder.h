// A database folder as the engine keeps it: once per path, shared by every database that opens
// it, with its lock manager and its transaction counters ("FFSTRAN.CFG").
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "engine/server/LockManager.h"
#include "engine/server/TransactionConfig.h"

namespace ff {

class TffSrFolder {
 public:
  // Reads the folder's counters (a read-only engine neither reads nor writes them and starts at 1).
  TffSrFolder(FileSystem& files, std::string path, bool readOnlyEngine);
  // Writes the counters back.
  ~TffSrFolder();
  TffSrFolder(const TffSrFolder&) = delete;
  TffSrFolder& operator=(const TffSrFolder&) = delete;

  const std::string& Path() const { return path_; }
  LockManager& Locks() { return locks_; }
  FileSystem& Files() { return files_; }

  // The LSN for a new transaction. When the counter would pass all bits set, the running
  // transactions' LSNs must drop by shift (commit LSN - 2), the counter starts again above the
  // highest of them, and the rollover time is noted.
  struct LsnGrant {
    uint32_t lsn;
    uint32_t shift;  // 0 when there was no rollover
  };
  LsnGrant TakeLsn(uint32_t commitLsn, uint32_t highestRunningLsn);
  // Makes the next LSN at least lsn: a table opened after another process committed to it (this
  // engine's counters were read before) must get commits stamped above that process's.
  void RaiseNextLsn(uint32_t lsn);
  TransactionCounters Counters() const;

  int databaseCount = 0;

 private:
  FileSystem& files_;
  std::string path_;
  bool readOnlyEngine_;
  TransactionConfigFile config_;
  mutable std::mutex lock_;
  TransactionCounters counters_;
  LockManager locks_;
};

}  // namespace ff
