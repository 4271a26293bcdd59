// quillery-tool inventory backup / restore: the commands, for the "inventory" family to list.
#pragma once

#include <string>
#include <vector>

namespace tool {

// inventory backup DATA_DIR NAME FILE [--force]
int InventoryBackupCommand(const std::vector<std::string>& args);
// inventory restore DATA_DIR FILE [--as NAME] [--replace]
int InventoryRestoreCommand(const std::vector<std::string>& args);

inline constexpr const char* kInventoryBackupUsage =
    "inventory backup DATA_DIR NAME FILE [--force]\n"
    "inventory restore DATA_DIR FILE [--as NAME] [--replace]";

}  // namespace tool
