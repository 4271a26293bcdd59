#include "designer/FormGeometry.h"

#include "designer/FormMode.h"

namespace designer {

QRect FormGeometry::Place(int mode, QSize screen, int mainWindowHeight, std::optional<QRect> saveButton,
                          QSize currentSize) {
  QSize size = currentSize;
  if (IsDesignMode(mode))
    size = {screen.width() - 30, screen.height() - mainWindowHeight - 20};
  else if (saveButton)
    size = {saveButton->x() + saveButton->width() + 12, saveButton->y() + saveButton->height() + 35};
  return {QPoint(1, mainWindowHeight), size};
}

}  // namespace designer
