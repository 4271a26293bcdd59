/*
 * Computes button places and the caption from sizes alone, without touching a widget.
 */
#include "designer/DesignGeometry.h"

#include <algorithm>

namespace designer {

namespace {

QPoint Inside(QPoint place, QSize button, QSize client) {
  return {std::min(place.x(), client.width() - button.width()), std::min(place.y(), client.height() - button.height())};
}

}  // namespace

DesignGeometry::ButtonPlaces DesignGeometry::PlaceButtons(QSize outer, QSize client, QSize save, QSize cancel) {
  // With an outer size of 994 x 628 and a 75 x 25 button this gives (909, 570) before the pull
  // inside.
  const QPoint savePlace =
      Inside({outer.width() - 10 - save.width(), outer.height() - 8 - 2 * save.height()}, save, client);
  // Measured from Save's final place, so the 10 pixel gap follows when Save was pulled in.
  const QPoint cancelPlace =
      Inside({savePlace.x() - 10 - cancel.width(), outer.height() - 8 - 2 * cancel.height()}, cancel, client);
  return {savePlace, cancelPlace};
}

QString DesignGeometry::Caption(QSize outer) {
  return QStringLiteral("Design an Inventory    Current Width = %1   Height = %2")
      .arg(outer.width())
      .arg(outer.height());
}

}  // namespace designer
