/*
 * Splits a path into one row per folder below a root row, then adds the sub-folders one level
 * deeper.
 */
#include "app/FolderRows.h"

namespace app {

std::vector<FolderRow> FolderRows::Of(const std::string& folder, const std::vector<std::string>& subFolders) {
  std::vector<FolderRow> rows{{"/", 0, false}};
  size_t start = 0;
  while (start < folder.size()) {
    size_t slash = folder.find('/', start);
    if (slash == std::string::npos) slash = folder.size();
    // Empty parts from leading, doubled or trailing slashes add no row; "/data/Database" gives
    // depths 0, 1 and 2, so its sub-folders get 3.
    if (slash > start) rows.push_back({folder.substr(start, slash - start), static_cast<int>(rows.size()), false});
    start = slash + 1;
  }
  const int depth = static_cast<int>(rows.size());
  for (const std::string& name : subFolders) rows.push_back({name, depth, true});
  return rows;
}

int FolderRows::ListedFolderRow(const std::vector<FolderRow>& rows) {
  int listed = 0;
  for (int i = 0; i < static_cast<int>(rows.size()); ++i)
    if (!rows[i].subFolder) listed = i;
  return listed;
}

}  // namespace app
