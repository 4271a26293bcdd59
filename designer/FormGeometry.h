// Where the inventory form goes and how large it is: just below the main window at the screen's
// left; in design mode nearly the whole screen, in the record modes just around its layout (the
// Save button, which always sits at the bottom right, gives the extent).
#pragma once

#include <QRect>
#include <QSize>
#include <optional>

namespace designer {

struct FormGeometry {
  // The form's outer rectangle for the mode. Without a Save button a record-mode form keeps the
  // size it has (currentSize).
  static QRect Place(int mode, QSize screen, int mainWindowHeight, std::optional<QRect> saveButton, QSize currentSize);
  // A resized form's outer rectangle, in any mode: not above the main window, not left of the
  // screen, no wider than the screen and no higher than the screen less the main window.
  static QRect KeepOnScreen(QRect outer, QSize screen, int mainWindowHeight);
};

}  // namespace designer
