#include "inventory/TableFileLocks.h"

#include <exception>

namespace inventory {

TableFileLocks::TableFileLocks(const std::vector<std::string>& paths, Mode mode) {
  for (const std::string& path : paths) {
    try {
      auto handle = ff::PosixFiles().Open(path, ff::OpenMode::kReadOnly);
      if (handle->TryLock(mode == Mode::kExclusive)) {
        handles_.push_back(std::move(handle));
        continue;
      }
    } catch (const std::exception&) {
      // Gone or unreadable: counted as busy, and the caller's listing sees the change.
    }
    busy_.push_back(path);
  }
}

}  // namespace inventory
