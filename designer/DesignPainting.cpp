/*
 * Draws the design-mode decorations with a painter supplied by the caller. Each frame is first
 * worked out as a rectangle of outermost pixels, then passed to DrawOutermost, which allows for
 * QPainter's extra pixel. PaintSelection puts the caller's pen back; the other two leave their own
 * pen set.
 */
#include "designer/DesignPainting.h"

#include <QPainter>
#include <QPolygon>

#include "designer/InventoryElement.h"
#include "designer/InventoryLabel.h"
#include "designer/InventoryMenu.h"
#include "designer/InventoryPicture.h"

namespace designer {

namespace {

// QPainter draws a rectangle one pixel wider and higher than it is given.
void DrawOutermost(QPainter& painter, const QRect& r) { painter.drawRect(r.adjusted(0, 0, -1, -1)); }

}  // namespace

QRect DesignPainting::SelectionAround(const QRect& element, const QRect* label) {
  const QRect box = label != nullptr ? element.united(*label) : element;
  // An element at (10, 10) of 20 x 20 without a label gives a 28 x 28 box at (6, 6).
  return box.adjusted(-kSelectionGap, -kSelectionGap, kSelectionGap, kSelectionGap);
}

void DesignPainting::PaintGrid(QPainter& painter, QSize size, int step) {
  QPolygon dots;
  // An upper bound for the loops below: width 100 with step 8 gives 13 columns, 0 to 96; width 96
  // also reserves 13 but uses 12.
  dots.reserve((size.width() / step + 1) * (size.height() / step + 1));
  for (int y = 0; y < size.height(); y += step)
    for (int x = 0; x < size.width(); x += step) dots.append(QPoint(x, y));
  painter.setPen(QPen(Qt::black, 1));
  painter.drawPoints(dots);
}

void DesignPainting::PaintPictureFrames(QPainter& painter,
                                        const std::vector<std::unique_ptr<InventoryElement>>& elements) {
  painter.setPen(QPen(Qt::black, 1));
  painter.setBrush(Qt::NoBrush);
  for (const auto& element : elements) {
    // Elements of other types fail the cast and get no frame; a picture without a menu gets just
    // its own.
    const auto* picture = dynamic_cast<const TInventoryPicture*>(element.get());
    if (picture == nullptr) continue;
    DrawOutermost(painter, FrameAround(picture->geometry()));
    if (const TInventoryMenu* menu = picture->PictureMenu()) DrawOutermost(painter, FrameAround(menu->geometry()));
  }
}

void DesignPainting::PaintSelection(QPainter& painter, const InventoryElement& element) {
  const QPen saved = painter.pen();
  painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
  painter.setBrush(Qt::NoBrush);
  const QRect box(element.TopLeft(), element.Extent());
  const TInventoryLabel* label = element.AttachedLabel();
  const QRect labelBox = label != nullptr ? QRect(label->TopLeft(), label->Extent()) : QRect();
  DrawOutermost(painter, SelectionAround(box, label != nullptr ? &labelBox : nullptr));
  painter.setPen(saved);
}

}  // namespace designer
