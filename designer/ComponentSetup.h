// TfrmCSetup, "Setup Information": names an element, gives it its field length and its place in
// the tab order. It opens by itself for every element just placed and on a right press on an
// element in design mode, and is shown modally.
//
// The name is tested when the focus leaves the name field (for anything but "Cancel") and again
// by "Save", so Save never applies a name that failed the test, whatever the order of focus
// changes. Cancel, Escape and the close box change nothing of the element.
#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

namespace designer {

class InventoryElement;
class NameFieldCheck;
class NumericEntryField;
class TfrmInventory;

class TfrmCSetup : public QDialog {
  Q_OBJECT

 public:
  explicit TfrmCSetup(TfrmInventory& form);

  // Fills the dialog for the element and shows it modally, its top-left at the screen point (kept
  // on the screen); true when Save applied the values.
  bool Open(InventoryElement& element, QPoint screenPoint);

  // True, after the message naming the element that bears it, when the name is another element's
  // (ElementNameRule.h).
  bool FindDuplicateName(const QString& name);

  // The element of the last opening, while it exists.
  InventoryElement* Element() const { return elementWidget_ ? element_ : nullptr; }

  QLineEdit& sfName() { return *sfName_; }
  NumericEntryField& nfLength() { return *nfLength_; }
  NumericEntryField& nfTabOrder() { return *nfTabOrder_; }
  QPushButton& btnSave() { return *btnSave_; }
  QPushButton& btnCancel() { return *btnCancel_; }

 public slots:
  void reject() override;

 private:
  void Fill(InventoryElement& element);
  void Save();
  // The checks of Save; false after a message when something is refused.
  bool NameAccepted(const QString& name);
  bool NumbersAccepted();
  void Apply(InventoryElement& element, const QString& name, int length, int tabOrder);
  void RearmDropDown();

  TfrmInventory& form_;
  InventoryElement* element_ = nullptr;
  QPointer<QWidget> elementWidget_;
  bool nameEdited_ = false;

  QLabel* lblName_;
  QLineEdit* sfName_;
  QLabel* lblLength_;
  NumericEntryField* nfLength_;
  QLabel* Label1_;
  QLabel* lblTabOrder_;
  NumericEntryField* nfTabOrder_;
  QPushButton* btnCancel_;
  QPushButton* btnSave_;
  NameFieldCheck* nameCheck_;
};

}  // namespace designer
