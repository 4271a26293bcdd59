// The arithmetic of the design window: where its Save and Cancel buttons go and the caption that
// reports its size.
#pragma once

#include <QPoint>
#include <QSize>
#include <QString>

namespace designer {

struct DesignGeometry {
  struct ButtonPlaces {
    QPoint save;
    QPoint cancel;
  };

  // Save at the bottom right of the window's outer size, Cancel to its left. The window frame
  // is part of the outer size, so a button that would still reach past the client area is pulled
  // back inside it.
  static ButtonPlaces PlaceButtons(QSize outer, QSize client, QSize save, QSize cancel);

  // "Design an Inventory    Current Width = 994   Height = 628".
  static QString Caption(QSize outer);
};

}  // namespace designer
