// An element's attached label (static text). In design mode it can be dragged but has no setup.
#pragma once

#include <QLabel>

#include "designer/InventoryElement.h"
#include "inventory/ElementKind.h"

namespace designer {

class TInventoryLabel : public QLabel, public InventoryElement {
 public:
  TInventoryLabel(InventoryFormHost& owner, int elementMode, int height, int width, int left, int top,
                  const QString& name);

  int Kind() const override { return inventory::ekLabel; }
  void SetElementName(const QString& name) override;

  // The tab position of the element this label belongs to; -1 while it belongs to none.
  int OwnerTabOrder() const { return ownerTabOrder_; }
  void SetOwnerTabOrder(int n) { ownerTabOrder_ = n; }

 protected:
  DesignPress PressHandling() const override { return DesignPress::MoveOnly; }

 private:
  int ownerTabOrder_ = -1;
};

}  // namespace designer
