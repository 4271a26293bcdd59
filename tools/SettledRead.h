// A reading command run while a writer (the program, another tool) may have the folder's tables
// open: such a reader reads without the lock (SharedReadFiles), so the read is repeated until no
// table file of the folder changed while it ran: same size, modification time and header LSN
// before and after, which every commit changes.
#pragma once

#include <chrono>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace tool {

class FolderStamp {
 public:
  // The table files of folder (or the one table file it names) as they stand now.
  explicit FolderStamp(const std::string& folderOrTable);
  bool operator==(const FolderStamp&) const = default;

 private:
  struct File {
    std::string name;
    uint64_t size = 0;
    int64_t modifiedNs = 0;
    uint32_t lsn = 0;
    bool operator==(const File&) const = default;
  };
  std::vector<File> files_;
};

// Runs read until the folder stood still for the whole of one run, and returns that run's answer;
// an error raised while the folder was changing is a torn read and is read again too.
template <class Read>
auto SettledRead(const std::string& folder, Read read) -> decltype(read()) {
  constexpr int kAttempts = 50;
  for (int attempt = 1;; ++attempt) {
    const FolderStamp before(folder);
    try {
      auto answer = read();
      if (FolderStamp(folder) == before) return answer;
    } catch (const std::exception&) {
      if (FolderStamp(folder) == before || attempt == kAttempts) throw;
    }
    if (attempt == kAttempts)
      throw std::runtime_error("the tables in " + folder + " kept changing while they were read; try again");
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
}

}  // namespace tool
