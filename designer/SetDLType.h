// TfrmSetDLType, "Drop Down List Type": asks which built-in list a new drop-down element starts
// with, then arms its placing. The choice stays as it was left between openings.
#pragma once

#include <QDialog>
#include <functional>

class QButtonGroup;
class QGroupBox;
class QPushButton;
class QRadioButton;

namespace designer {

class TfrmSetDLType : public QDialog {
  Q_OBJECT

 public:
  // arm receives the drop-down kind (15 to 18) chosen with OK.
  explicit TfrmSetDLType(std::function<void(int)> arm);

  // Shows the dialog modally with its top-left at the point.
  void Open(QPoint topLeft);
  // The kind OK arms: Empty (or nothing chosen) 15, Days 16, Months 17, Years 18.
  int ChosenKind() const;

  QRadioButton& Item(int index) { return *items_[index]; }
  QPushButton& btnOK() { return *btnOK_; }
  QPushButton& btnCancel() { return *btnCancel_; }

 private:
  void Ok();

  std::function<void(int)> arm_;
  QGroupBox* rgDLType_;
  QButtonGroup* group_;
  QRadioButton* items_[4];
  QPushButton* btnOK_;
  QPushButton* btnCancel_;
};

}  // namespace designer
