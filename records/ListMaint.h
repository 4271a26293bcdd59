// TfrmListMaint: the list editor. Shows one drop-down list of the open inventory as a working
// copy in a list box; "Add", "Insert", "Edit", "Delete" and "Sort" change the copy, "Save" writes
// it to the list table in one transaction (ListTable) and closes, "Cancel" closes leaving the
// table as it was. What each button does to the copy is ListEditing's; the geometry is
// ListEditorLayout's. Enter moves the focus to the next control instead of acting on it.
#pragma once

#include <QDialog>
#include <QString>
#include <string>

#include "records/ListEditing.h"

class QLineEdit;
class QListWidget;
class QPushButton;

namespace inventory {
class InventoryDatabase;
}

namespace records {

class EntryLengthValidator;

class TfrmListMaint : public QDialog {
  Q_OBJECT

 public:
  // The entries the list picker allows.
  static constexpr int kPickerMaxLength = 30;

  TfrmListMaint(inventory::InventoryDatabase& data, QWidget& mainWindow);

  // Loads the list kept in the file named fileName (its name less the last four characters) and
  // shows the editor below the main window with "Add" focused. The entry keeps at most maxLength
  // characters, and never more than the list's table keeps. False, after "Data Error, Cannot load
  // <list> list", when the table cannot be opened; the editor then stays hidden.
  bool EditList(const QString& fileName, int maxLength);

  const QString& ListName() const { return listName_; }
  const ListEditing& Editing() const { return editing_; }
  QListWidget& lbList() { return *lbList_; }
  QLineEdit& sfEntry() { return *sfEntry_; }
  // "btnAdd", "btnInsert", "btnEdit", "btnDelete", "btnOK", "btnSort", "btnSave", "btnCancel".
  QPushButton* Button(const QString& objectName) const;

 signals:
  // The list table of that name (Windows-1252 table names shown as text) now holds the saved list.
  void ListSaved(const QString& listName);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Arrange(int maxLength);
  int SelectedRow() const;
  void ShowItems(int selectRow);
  void ShowControls();
  void StartEntry(const QString& text);

  void OnAdd();
  void OnInsert();
  void OnEdit();
  void OnDelete();
  void OnOK();
  void OnSort();
  void OnSave();

  inventory::InventoryDatabase& data_;
  QWidget& mainWindow_;
  QString listName_;
  std::string tableName_;  // the list name as the engine keeps it (Windows-1252)
  ListEditing editing_;
  QListWidget* lbList_;
  QLineEdit* sfEntry_;
  EntryLengthValidator* entryLength_;
  QPushButton* btnOK_;
  QPushButton* btnAdd_;
  QPushButton* btnInsert_;
  QPushButton* btnEdit_;
  QPushButton* btnDelete_;
  QPushButton* btnSort_;
  QPushButton* btnSave_;
  QPushButton* btnCancel_;
};

}  // namespace records
