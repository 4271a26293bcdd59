/*
 * Computes outer rectangles for the form from plain sizes, touching no widget.
 */
#include "designer/FormGeometry.h"

#include "inventory/FormMode.h"

namespace designer {

QRect FormGeometry::Place(int mode, QSize screen, int mainWindowHeight, std::optional<QRect> saveButton,
                          QSize currentSize) {
  QSize size = currentSize;
  if (inventory::IsDesignMode(mode))
    size = {screen.width() - 30, screen.height() - mainWindowHeight - 20};
  else if (saveButton)
    size = {saveButton->x() + saveButton->width() + 12, saveButton->y() + saveButton->height() + 35};
  return {QPoint(1, mainWindowHeight), size};
}

QRect FormGeometry::KeepOnScreen(QRect outer, QSize screen, int mainWindowHeight) {
  QRect kept = outer;
  // The edges are moved first with the size kept; the limits below then shrink from the right and
  // bottom, leaving the corrected corner in place.
  if (kept.top() < mainWindowHeight) kept.moveTop(mainWindowHeight);
  if (kept.left() < 0) kept.moveLeft(0);
  if (kept.width() > screen.width()) kept.setWidth(screen.width());
  if (kept.height() > screen.height() - mainWindowHeight) kept.setHeight(screen.height() - mainWindowHeight);
  return kept;
}

}  // namespace designer
