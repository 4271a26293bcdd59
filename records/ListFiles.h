// The files of an inventory folder that the list picker offers: every file but the inventory's
// own tables (InventoryDef, Inventory, Images, Words, Match) and the engine's files (the
// transaction file "FFSTRAN.CFG" and its commit journals), so in practice the list tables of the
// drop-down elements. Names are matched without regard to letter case. Qt-free.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace records {

class ListFiles {
 public:
  // False for a file the inventory or the engine keeps for itself.
  static bool IsListFile(std::string_view fileName);
  // The list files of a folder (plain files only), sorted without regard to case; none when the
  // folder cannot be read.
  static std::vector<std::string> Of(const std::string& folder);
};

}  // namespace records
