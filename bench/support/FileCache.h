// Drops files from the system's page cache, so that the next read of them comes from the disk as
// the first read after the machine started would: how a "cold" figure is taken in one process.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace bench {

inline void DropFromCache(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) return;
  ::fdatasync(fd);  // pages still to be written cannot be dropped
  ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
  ::close(fd);
}

// Every file under the folder.
inline void DropFolderFromCache(const std::string& folder) {
  std::error_code error;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder, error))
    if (entry.is_regular_file(error)) DropFromCache(entry.path().string());
}

}  // namespace bench
