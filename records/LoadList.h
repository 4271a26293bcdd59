// TfrmLoadList: the list picker ("Load DropDown List"). Lists the files of the open inventory's
// folder less the inventory's own tables (ListFiles), so only its drop-down lists remain. "OK"
// (or a double-click) opens the chosen list in the list editor and the picker stays open for the
// next one; "OK" with nothing chosen does nothing. "Cancel" closes it.
#pragma once

#include <QDialog>
#include <string>

class QListWidget;
class QPushButton;

namespace records {

class TfrmListMaint;

class TfrmLoadList : public QDialog {
  Q_OBJECT

 public:
  TfrmLoadList(TfrmListMaint& editor, QWidget& mainWindow);

  // Lists the folder's list files and shows the picker, modal, just below the main window at its
  // left edge.
  void PickListToEdit(const std::string& inventoryFolder);

  QListWidget& flbLists() { return *flbLists_; }
  QPushButton& OkButton() { return *btnOK_; }
  QPushButton& CancelButton() { return *btnCancel_; }

 private:
  void OnOK();

  TfrmListMaint& editor_;
  QWidget& mainWindow_;
  QListWidget* flbLists_;
  QPushButton* btnCancel_;
  QPushButton* btnOK_;
};

}  // namespace records
