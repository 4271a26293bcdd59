// The form's Save and Cancel buttons. Their caption is their name; in design mode a right press
// opens the setup dialog, a left press is the button's own.
#pragma once

#include <QPushButton>

#include "designer/InventoryElement.h"
#include "inventory/ElementKind.h"

namespace designer {

class TInventoryButton : public QPushButton, public InventoryElement {
 public:
  TInventoryButton(InventoryFormHost& owner, int elementMode, int height, int width, int left, int top,
                   const QString& name);

  int Kind() const override { return inventory::ekButton; }
  void SetElementName(const QString& name) override;

 protected:
  DesignPress PressHandling() const override { return DesignPress::SetUpOnly; }
  bool SwallowsContextMenu() const override { return false; }
};

}  // namespace designer
