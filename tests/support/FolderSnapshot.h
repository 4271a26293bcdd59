// Every file under a folder with its bytes, for tests that prove an operation changed nothing (or
// only what it should).
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace testsupport {

using FolderSnapshot = std::map<std::string, std::string>;

// Paths relative to the folder.
inline FolderSnapshot Snapshot(const std::string& folder) {
  namespace fs = std::filesystem;
  FolderSnapshot files;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (!entry.is_regular_file()) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    files[fs::relative(entry.path(), folder).string()] = {std::istreambuf_iterator<char>(in), {}};
  }
  return files;
}

// The files added, removed or changed between two snapshots, by name: a short failure message.
inline std::vector<std::string> Changes(const FolderSnapshot& before, const FolderSnapshot& after) {
  std::vector<std::string> changes;
  for (const auto& [name, bytes] : before) {
    auto it = after.find(name);
    if (it == after.end())
      changes.push_back("removed " + name);
    else if (it->second != bytes)
      changes.push_back("changed " + name);
  }
  for (const auto& [name, bytes] : after)
    if (!before.count(name)) changes.push_back("added " + name);
  return changes;
}

}  // namespace testsupport
