// The manifest of a backup: the inventory's name, the empty folders to make, and every file with
// its size and SHA-256 sum. It is plain text, one item a line:
//
//   quillery inventory backup 1
//   name Coin Box
//   folder inventory/Images
//   file <64 hex digits> <size> inventory/INVENTORY.FF2
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace backup {

struct ManifestFile {
  std::string path;
  uint64_t size = 0;
  std::string sha256;
};

struct Manifest {
  std::string name;
  std::vector<std::string> folders;
  std::vector<ManifestFile> files;

  std::string Format() const;
  // Raises BackupError naming the line that does not read.
  static Manifest Parse(std::string_view text);
};

}  // namespace backup
