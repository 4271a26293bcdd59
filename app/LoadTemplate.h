// TfrmLoadTemplate: the template chooser. Lists the sub-folders of "Database/Templates" to start a
// design from one (mode 3) or to delete one (mode 6).
#pragma once

#include "app/FolderChooser.h"

namespace app {

class TfrmLoadTemplate : public TfrmFolderChooser {
  Q_OBJECT

 public:
  // The chooser's mode when it opens a template for design.
  static constexpr int kOpenForDesign = 3;

  TfrmLoadTemplate(TfrmMain& main, designer::TfrmInventory& form);

 protected:
  std::string ListedFolder() override;
  std::vector<std::string> SubFolders() override;
  void OpenChosen(const QString& name) override;
};

}  // namespace app
