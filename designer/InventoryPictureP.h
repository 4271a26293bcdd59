// The record's picture display: shows the current picture's thumbnail, white when there is none.
// A double-click asks the form to open the viewer on the current picture.
#pragma once

#include <QImage>
#include <QLabel>

#include "designer/InventoryElement.h"
#include "inventory/ElementKind.h"

namespace designer {

class TInventoryPictureP : public QLabel, public InventoryElement {
 public:
  TInventoryPictureP(InventoryFormHost& owner, int elementMode, int height, int width, int left, int top,
                     const QString& name);

  int Kind() const override { return inventory::ekPicture; }
  // Shows the picture fitted into the display, aspect kept.
  void ShowPicture(const QImage& picture);
  void FillWhite();

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  bool SwallowsContextMenu() const override { return false; }
};

}  // namespace designer
