// The engine's advisory locks on table files, taken from outside the engine.
//
// The engine holds an exclusive lock on every table file it has open for writing, for as long as
// it keeps the file open, and readers of a write-protected file hold a shared one
// (ff::FileHandle::TryLock). Holding the shared lock on a table therefore means that no engine, in
// this process or another, can write it until the lock is dropped; holding the exclusive lock
// means that no engine has it open at all.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/common/FileAccess.h"

namespace inventory {

class TableFileLocks {
 public:
  enum class Mode { kShared, kExclusive };

  // Tries every file once, without waiting; the locks are held until this object goes.
  TableFileLocks(const std::vector<std::string>& paths, Mode mode);

  bool AllHeld() const { return busy_.empty(); }
  // The files another holder kept from us (or that could not be opened).
  const std::vector<std::string>& Busy() const { return busy_; }

 private:
  std::vector<std::unique_ptr<ff::FileHandle>> handles_;
  std::vector<std::string> busy_;
};

}  // namespace inventory
