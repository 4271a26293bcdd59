// quillery-tool inventory export / import: an inventory's records as CSV (or tab-separated) files.
#pragma once

#include <string>
#include <vector>

namespace tool {

// inventory export DATA_DIR NAME [FILE] [--tsv]
int ExportInventory(const std::vector<std::string>& args);
// inventory import DATA_DIR NAME FILE [--pictures-from DIR] [--tsv]
int ImportInventory(const std::vector<std::string>& args);

}  // namespace tool
