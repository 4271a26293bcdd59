/*
 * Keeps block images in a temporary file, handing out slots from a free list per size and growing
 * the file when no slot of that size is free.
 */
#include "engine/table/SpillFile.h"

#include <cstdio>

namespace ff {

SpillFile::SpillFile(FileSystem& files, const std::string& folder, uint64_t serial) {
  char name[32];
  std::snprintf(name, sizeof name, "%016llX.FF~", static_cast<unsigned long long>(serial));
  const std::string path = (folder.empty() || folder.back() == '/' ? folder : folder + "/") + name;
  handle_ = files.Open(path, OpenMode::kCreateOrTruncate);
  try {
    files.Delete(path);
  } catch (...) {
    // If the name can't be removed, the handle is closed before the error goes on.
    handle_.reset();
    throw;
  }
}

uint64_t SpillFile::Put(const uint8_t* data, uint32_t size, uint64_t slot) {
  if (slot == kNoSlot) {
    auto it = free_.find(size);
    if (it != free_.end() && !it->second.empty()) {
      // Reuses the slot freed last; its size matches exactly.
      slot = it->second.back();
      it->second.pop_back();
    } else {
      slot = end_;
      end_ += size;
    }
  }
  handle_->WriteAt(slot, data, size);
  return slot;
}

void SpillFile::Get(uint64_t slot, uint8_t* data, uint32_t size) { handle_->ReadAt(slot, data, size); }

void SpillFile::Free(uint64_t slot, uint32_t size) { free_[size].push_back(slot); }

}  // namespace ff
