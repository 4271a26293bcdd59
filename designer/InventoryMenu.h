// The notebook with the one page "Picture Menu" that holds a picture's buttons. In design mode it
// is dragged like the other elements but has no setup and no right-press action.
#pragma once

#include <QTabWidget>

#include "designer/InventoryElement.h"
#include "inventory/ElementKind.h"

namespace designer {

class TInventoryMenu : public QTabWidget, public InventoryElement {
 public:
  TInventoryMenu(InventoryFormHost& owner, int elementMode, int height, int width, int left, int top,
                 const QString& name);

  int Kind() const override { return inventory::ekPictureMenu; }
  // The "Picture Menu" page, where the picture buttons go.
  QWidget& Page() { return page_; }

 protected:
  DesignPress PressHandling() const override { return DesignPress::MoveAndKeepRight; }

 private:
  QWidget page_;
};

}  // namespace designer
