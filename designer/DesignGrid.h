// The design grid: elements are placed and dropped on points 8 pixels apart.
#pragma once

#include <QPoint>
#include <QSize>

namespace designer {

struct DesignGrid {
  static constexpr int kGridStep = 8;

  // The nearer grid line; a point exactly half-way goes back (12 -> 8, 13 -> 16 with step 8).
  static int Snap(int v, int step = kGridStep);
  static QPoint SnapToGrid(QPoint p, int step = kGridStep) { return {Snap(p.x(), step), Snap(p.y(), step)}; }
  // A drop point kept where the element stays reachable: its top-left inside the form's client
  // area, at least one grid step from the right and bottom edges. A release outside the window
  // would otherwise put the element where no press can reach it again.
  static QPoint KeepInside(QPoint p, QSize client, int step = kGridStep);
};

}  // namespace designer
