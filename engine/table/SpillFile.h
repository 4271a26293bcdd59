// Where a transaction's changed blocks go once they no longer fit in memory.
//
// Invariants:
//  1. The file lies in the folder of the first block spilled and is removed as soon as it is
//     made: only its handle reaches it, so nothing of it outlives the transaction, not even a
//     crash, and no table, journal or later transaction ever reads it.
//  2. It is never flushed: after a crash the transaction is gone anyway.
//  3. A slot holds one block image; a freed slot is reused for a block of the same size.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/common/FileAccess.h"

namespace ff {

class SpillFile {
 public:
  static constexpr uint64_t kNoSlot = ~uint64_t{0};

  SpillFile(FileSystem& files, const std::string& folder, uint64_t serial);

  // Writes size bytes to slot, or to a free or new slot when slot is kNoSlot; returns the slot.
  uint64_t Put(const uint8_t* data, uint32_t size, uint64_t slot);
  void Get(uint64_t slot, uint8_t* data, uint32_t size);
  void Free(uint64_t slot, uint32_t size);

 private:
  std::unique_ptr<FileHandle> handle_;
  uint64_t end_ = 0;
  std::map<uint32_t, std::vector<uint64_t>> free_;
};

}  // namespace ff
