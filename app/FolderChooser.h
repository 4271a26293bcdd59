// The look and the rules the inventory chooser and the template chooser share: a label, a folder
// list, "Cancel" (also Escape) and "OK". The chooser releases the database before it is shown, so
// the folder chosen is always connected afresh.
//
// "OK" and a double-click on a row act alike. In open mode a path row (or no row) selects the
// listed folder's own row and focuses Cancel; a sub-folder row closes the chooser and opens it. In
// delete mode a path row is refused with a message; a sub-folder row is deleted with everything in
// it after a question, and the chooser stays open for further deletions. "Cancel" closes the
// chooser and puts the main window in its closed state.
#pragma once

#include <QDialog>
#include <QString>
#include <string>
#include <vector>

#include "app/FolderRows.h"

class QLabel;
class QPushButton;
class QTreeWidget;

namespace designer {
class TfrmInventory;
}

namespace app {

class TfrmMain;

class TfrmFolderChooser : public QDialog {
  Q_OBJECT

 public:
  // The texts that tell one chooser from the other.
  struct Texts {
    const char* openCaption;
    const char* openLabel;
    const char* deleteCaption;
    const char* deleteLabel;
    const char* mustSelect;  // a path row chosen in delete mode
    const char* deleteTitle;
    const char* deleteQuestion;  // followed by the quoted name and the closing question
  };

  // Releases the database, lists the folder and shows the chooser in a mode (6 deletes).
  void ShowChooser(int mode);
  int Mode() const { return mode_; }

  QTreeWidget& FolderList() { return *dlbFolders_; }
  QPushButton& OkButton() { return *btnOK_; }
  QPushButton& CancelButton() { return *btnCancel_; }
  QLabel& Label() { return *lblFolders_; }

 protected:
  // What a chooser lists: the inventories (the sub-folders of "Database") or the templates.
  enum class Listing { Inventories, Templates };

  TfrmFolderChooser(TfrmMain& main, designer::TfrmInventory& form, Listing listing, const Texts& texts, bool closeBox);

  // Opens the chosen sub-folder (open mode), after the chooser has closed.
  virtual void OpenChosen(const QString& name) = 0;

  TfrmMain& Main() { return main_; }
  designer::TfrmInventory& Form() { return form_; }

  void reject() override;
  void closeEvent(QCloseEvent* event) override;

 private:
  // The folder listed and its sub-folders, in the order shown.
  std::string ListedFolder();
  std::vector<std::string> SubFolders();
  void Refresh();
  void Choose();
  void SelectListedFolder();
  void DeleteChosen(const QString& name);

  TfrmMain& main_;
  designer::TfrmInventory& form_;
  const Listing listing_;
  const Texts& texts_;
  int mode_ = 0;
  std::vector<FolderRow> rows_;
  QLabel* lblFolders_;
  QTreeWidget* dlbFolders_;
  QPushButton* btnCancel_;
  QPushButton* btnOK_;
};

}  // namespace app
