#include "engine/common/LockHolder.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

namespace ff {

namespace {

// The command line of a process: the program's file name and the words that say what it does,
// up to the first path or option.
std::string WorkOf(const std::string& pid) {
  std::ifstream in("/proc/" + pid + "/cmdline", std::ios::binary);
  std::vector<std::string> words;
  for (std::string word; std::getline(in, word, '\0');) words.push_back(word);
  if (words.empty()) return "process " + pid;
  std::string work = words[0].substr(words[0].find_last_of('/') + 1);
  for (size_t i = 1; i < words.size() && i <= 2; ++i) {
    const std::string& word = words[i];
    if (word.empty() || word[0] == '-' || word.find('/') != std::string::npos) break;
    work += " " + word;
  }
  return work + " (process " + pid + ")";
}

}  // namespace

std::string LockHolderOf(const std::string& path) {
  struct stat info;
  if (::stat(path.c_str(), &info) != 0) return "";
  char device[64];
  std::snprintf(device, sizeof device, "%02x:%02x:%llu", major(info.st_dev), minor(info.st_dev),
                static_cast<unsigned long long>(info.st_ino));
  // Lines such as "1: FLOCK  ADVISORY  WRITE 4321 08:01:5678 0 EOF"; a waiter's own line starts "1: ->".
  std::ifstream locks("/proc/locks");
  for (std::string line; std::getline(locks, line);) {
    std::istringstream fields(line);
    std::string number, kind, advisory, mode, pid, file;
    fields >> number >> kind;
    if (kind == "->") continue;
    fields >> advisory >> mode >> pid >> file;
    if (file == device) return WorkOf(pid);
  }
  return "";
}

}  // namespace ff
