// TfrmSaveInventory: the naming dialog the design's Save shows. The name is tested when the focus
// leaves the name field (for anything but "Cancel") and again by "Save" itself, so a refused name
// is never saved whatever the order of focus changes; "Save" asks once more before it builds the
// inventory and its template.
#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace designer {
class TfrmInventory;
}

namespace app {

class TfrmSaveInventory : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmSaveInventory(designer::TfrmInventory& form);

  // Clears the name field and shows the dialog.
  void ShowDialog();

  QLineEdit& NameField() { return *sfName_; }
  QPushButton& SaveButton() { return *btnSave_; }
  QPushButton& CancelButton() { return *btnCancel_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void FocusChanged(QWidget* old, QWidget* now);
  // Shows the message for a refused character and returns the focus to the name field; false
  // when the name has none.
  bool RefuseCharacters();
  void Save();

  designer::TfrmInventory& form_;
  QLabel* lblName_;
  QLineEdit* sfName_;
  QLabel* lblNote_;
  QPushButton* btnCancel_;
  QPushButton* btnSave_;
  // The text last refused when the focus left the field, so Save does not repeat its message.
  QString refused_;
  bool refusing_ = false;
};

}  // namespace app
