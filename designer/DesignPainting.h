// What design mode draws on the form under its elements: the grid dots, the frames around a
// picture and its menu, and the dashed frame around the selected element and its label.
#pragma once

#include <QRect>
#include <memory>
#include <vector>

class QPainter;

namespace designer {

class InventoryElement;

struct DesignPainting {
  // The frames around a picture and its menu lie 2 pixels outside them.
  static constexpr int kFrameGap = 2;
  // The selection frame lies outside the picture frames, where no control covers it.
  static constexpr int kSelectionGap = 4;

  // Every rectangle is given by its outermost pixels (right and bottom included).
  static QRect FrameAround(const QRect& box) { return box.adjusted(-kFrameGap, -kFrameGap, kFrameGap, kFrameGap); }
  // Around the union of the element's box and, when it has one, its label's box.
  static QRect SelectionAround(const QRect& element, const QRect* label);

  // One dot at every multiple of the grid step, from 0 while below the given size.
  static void PaintGrid(QPainter& painter, QSize size, int step);
  static void PaintPictureFrames(QPainter& painter, const std::vector<std::unique_ptr<InventoryElement>>& elements);
  static void PaintSelection(QPainter& painter, const InventoryElement& element);
};

}  // namespace designer
