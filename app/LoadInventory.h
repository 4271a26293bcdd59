// TfrmLoadInventory: the inventory chooser. Lists the sub-folders of "Database" (never the
// templates folder) to open one for records (mode 4) or to delete one (mode 6).
#pragma once

#include "app/FolderChooser.h"

namespace app {

class TfrmLoadInventory : public TfrmFolderChooser {
  Q_OBJECT

 public:
  TfrmLoadInventory(TfrmMain& main, designer::TfrmInventory& form);

 protected:
  std::string ListedFolder() override;
  std::vector<std::string> SubFolders() override;
  void OpenChosen(const QString& name) override;
};

}  // namespace app
