/*
 * Takes a fingerprint of a folder's table files, or of one table file, so that two of them show
 * whether anything changed in between. Paths are collected and sorted, then each file's size,
 * modification time and header number are noted.
 */
#include "tools/SettledRead.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/PathResolver.h"

namespace tool {

namespace {

bool IsTableFile(const std::string& name) {
  return name.size() > 4 && platform::SameNameNoCase(name.substr(name.size() - 4), ".FF2");
}

// Bytes that cannot be read stay zero, so a missing or empty file gives 0 rather than an error.
uint32_t HeaderLsn(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  char bytes[16] = {};
  in.read(bytes, sizeof bytes);
  uint32_t lsn = 0;
  std::memcpy(&lsn, bytes + 12, sizeof lsn);
  return lsn;
}

}  // namespace

FolderStamp::FolderStamp(const std::string& folderOrTable) {
  std::vector<std::string> paths;
  std::error_code error;
  if (std::filesystem::is_directory(folderOrTable, error)) {
    for (std::filesystem::directory_iterator it(folderOrTable, error), end; !error && it != end; it.increment(error))
      if (IsTableFile(it->path().filename().string())) paths.push_back(it->path().string());
  } else {
    paths.push_back(platform::ResolvePath(folderOrTable));
  }
  // Directory order is unspecified, and stamps compare entry by entry.
  std::sort(paths.begin(), paths.end());
  for (const std::string& path : paths) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) continue;
    files_.push_back({path, uint64_t(info.st_size), int64_t(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec,
                      HeaderLsn(path)});
  }
}

}  // namespace tool
