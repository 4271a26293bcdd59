/*
 * Rounds coordinates to grid lines and limits drop points.
 */
#include "designer/DesignGrid.h"

#include <algorithm>

namespace designer {

int DesignGrid::Snap(int v, int step) {
  const int r = v % step;
  return r <= step / 2 ? v - r : v + step - r;
}

QPoint DesignGrid::KeepInside(QPoint p, QSize client, int step) {
  // Width 100 with step 8 gives 88; the 0 keeps clamp's bounds in order for tiny windows.
  const int right = std::max(0, (client.width() - step) / step * step);
  const int bottom = std::max(0, (client.height() - step) / step * step);
  return {std::clamp(p.x(), 0, right), std::clamp(p.y(), 0, bottom)};
}

}  // namespace designer
