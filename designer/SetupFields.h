// What the setup dialog lets a person change for each kind of element, and where it opens.
#pragma once

#include <QPoint>
#include <QSize>

namespace designer {

struct SetupFields {
  bool nameEnabled = false;
  bool lengthEnabled = false;
  bool tabOrderEnabled = false;
  // The length field shows the element's field length; otherwise it keeps what it showed last.
  bool showsLength = false;

  static SetupFields For(int kind);

  // The dialog's top-left for the point asked: moved back so the dialog ends at the screen's right
  // and bottom edges rather than past them.
  static QPoint KeepOnScreen(QPoint at, QSize dialog, QSize screen);
};

}  // namespace designer
