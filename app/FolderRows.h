// The rows of a chooser's folder list: the path from the root down to the listed folder, one row
// per folder, then the listed folder's sub-folders. Only a sub-folder row is a choice; a path row
// (the root, the data root, "Database") chooses nothing.
#pragma once

#include <string>
#include <vector>

namespace app {

struct FolderRow {
  std::string text;
  int depth = 0;
  bool subFolder = false;
};

class FolderRows {
 public:
  // folder is an absolute path; subFolders are names, in the order to show them.
  static std::vector<FolderRow> Of(const std::string& folder, const std::vector<std::string>& subFolders);
  // The index of the row of the listed folder itself: the last path row.
  static int ListedFolderRow(const std::vector<FolderRow>& rows);
};

}  // namespace app
