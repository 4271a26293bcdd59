// quillery-tool inventory backup: one archive holding an inventory folder, its pictures and its
// template, with a manifest of every file's size and SHA-256 sum.
//
// The copy is consistent with committed data even while the program has the inventory open. Each
// attempt takes the engine's shared lock on every table file it can (TableFileLocks): where the
// lock is granted no engine can write the table during the copy. Where a running program holds the
// table open, the attempt relies on what every commit does instead: it writes a journal into the
// folder before it writes a table in place, removes it only after every file is written, and
// stamps block 0 of each file it changes with its LSN. So an attempt lists the files (sizes,
// stamps, LSNs), checks that no journal is present, copies, checks for journals again and lists
// again; only when the two listings agree is the archive kept, otherwise the attempt is repeated.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace backup {

struct BackupOptions {
  int maxAttempts = 25;
  std::chrono::milliseconds pause{200};
  // Called after each file has gone into the archive, with its archive path.
  std::function<void(const std::string&)> afterFile;
};

struct BackupReport {
  std::string name;  // as spelled on disk
  size_t files = 0;
  uint64_t bytes = 0;
  bool withTemplate = false;
  bool tablesLocked = false;  // every table was under the shared lock during the copy
  int attempts = 0;
  std::vector<std::string> skipped;
};

// Writes the archive to file (replacing it only once the new one is complete). Raises BackupError.
BackupReport BackupInventory(const std::string& dataRoot, const std::string& name, const std::string& file,
                             const BackupOptions& options = {});

}  // namespace backup
