/*
 * Makes a push button an element of the form whose name doubles as its caption, so a rename goes
 * through SetElementName to change both.
 */
#include "designer/InventoryButton.h"

#include "designer/InventoryFormHost.h"

namespace designer {

TInventoryButton::TInventoryButton(InventoryFormHost& owner, int elementMode, int height, int width, int left, int top,
                                   const QString& name)
    : QPushButton(name, &owner.FormWidget()), InventoryElement(*this, owner, elementMode, name, 0) {
  FinishCreation(left, top, width, height, /*tabStop=*/true);
}

void TInventoryButton::SetElementName(const QString& name) {
  StoreElementName(name);
  setText(name);
}

}  // namespace designer
