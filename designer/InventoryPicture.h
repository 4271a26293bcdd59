// The picture's place on a design: an empty framed box. Its picture menu is created with it and
// carries the picture's tab position.
#pragma once

#include <QPointer>
#include <QWidget>

#include "designer/InventoryElement.h"
#include "inventory/ElementKind.h"

namespace designer {

class TInventoryMenu;

class TInventoryPicture : public QWidget, public InventoryElement {
 public:
  TInventoryPicture(InventoryFormHost& owner, int elementMode, int height, int width, int left, int top,
                    const QString& name);

  int Kind() const override { return inventory::ekPicture; }
  TInventoryMenu* PictureMenu() const;
  void AttachMenu(TInventoryMenu* menu);

  // Moves the picture, its menu and its label's owner position together.
  void SetElementTabOrder(int n) override;
  // The menu's position when the picture has one.
  int TabOrder() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool SwallowsContextMenu() const override { return false; }

 private:
  QPointer<TInventoryMenu> pictureMenu_;
};

}  // namespace designer
