// The room a window's frame takes around its client area. Before a window manager has framed the
// window it is not known, so a usual title bar and border are assumed: placing a window with too
// much room beats cutting off its bottom.
#pragma once

#include <QSize>
#include <QWidget>

namespace designer {

inline QSize FrameExtent(const QWidget& window) {
  const QSize frame = window.frameGeometry().size() - window.geometry().size();
  return frame.height() > 0 ? frame : QSize(8, 32);
}

}  // namespace designer
