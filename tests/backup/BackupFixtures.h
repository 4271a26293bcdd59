// What the backup tests share: a small inventory of plain files to carry, and a whole folder tree
// read back as (path -> bytes) for exact comparison.
#pragma once

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace backuptest {

// Every entry under root: files with their bytes, folders with a trailing "/" and no bytes.
inline std::map<std::string, std::string> ReadTree(const std::string& root) {
  std::map<std::string, std::string> tree;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
    std::string path = std::filesystem::relative(entry.path(), root).string();
    if (entry.is_directory()) {
      tree[path + "/"] = "";
    } else {
      std::ifstream in(entry.path(), std::ios::binary);
      std::ostringstream bytes;
      bytes << in.rdbuf();
      tree[path] = bytes.str();
    }
  }
  return tree;
}

inline void WriteFile(const std::string& path, const std::string& bytes) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

// Bytes of every value, so that a byte dropped or changed anywhere shows.
inline std::string Pattern(size_t size, unsigned seed) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = char((i * 131 + seed * 7 + (i >> 8)) & 0xFF);
  return bytes;
}

// An inventory as the program leaves it: tables, the engine's transaction file, pictures, and the
// template saved with it. The table files here are only bytes; a backup does not read them as tables.
inline void WriteSampleInventory(const std::string& dataRoot, const std::string& name) {
  std::string inventory = dataRoot + "/Database/" + name;
  std::string templ = dataRoot + "/Database/Templates/" + name;
  WriteFile(inventory + "/InventoryDef.ff2", Pattern(4096, 1));
  WriteFile(inventory + "/INVENTORY.FF2", Pattern(300000, 2));
  WriteFile(inventory + "/IMAGES.FF2", Pattern(20000, 3));
  WriteFile(inventory + "/Months.ff2", Pattern(8192, 4));
  WriteFile(inventory + "/FFSTRAN.CFG", Pattern(12, 5));
  WriteFile(inventory + "/Images/1_1.jpg", Pattern(70000, 6));
  WriteFile(inventory + "/Images/1_2.gif", Pattern(1, 7));
  WriteFile(inventory + "/Images/2_1.jpg", "");
  WriteFile(templ + "/InventoryDef.ff2", Pattern(4096, 8));
  WriteFile(templ + "/Months.ff2", Pattern(8192, 9));
}

}  // namespace backuptest
