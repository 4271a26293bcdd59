// quillery-tool inventory restore: an inventory (and its template) back from a backup archive.
//
// The archive is read twice. The first pass checks every entry and every sum against the manifest
// and writes nothing. The second extracts into a fresh folder inside Database/, checking the sums
// again as it writes, and only then are the folders renamed into place. An existing inventory or
// template is replaced only when asked, and never while a program has its tables open; whatever
// fails, the data folder is left as it was.
#pragma once

#include <cstdint>
#include <string>

namespace backup {

struct RestoreOptions {
  std::string asName;  // empty: the name the archive was made under
  bool replace = false;
};

struct RestoreReport {
  std::string name;
  size_t files = 0;
  uint64_t bytes = 0;
  bool withTemplate = false;
  bool replaced = false;
  std::string leftover;  // a work folder that could not be removed afterwards, if any
};

RestoreReport RestoreInventory(const std::string& dataRoot, const std::string& file, const RestoreOptions& options);

}  // namespace backup
