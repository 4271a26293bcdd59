// In the dialogs that handle keys, Enter moves the focus to the next control as Tab does, and is
// not passed on: it never presses a button nor closes the dialog.
#pragma once

#include <QObject>

class QWidget;

namespace designer {

class EnterMovesFocus : public QObject {
 public:
  // Watches every control of the dialog; the object lives as long as the dialog (its parent).
  explicit EnterMovesFocus(QWidget& dialog);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace designer
