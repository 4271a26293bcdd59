/*
 * Builds a static text element whose caption and stored element name are the same string, set
 * together at creation and again on a rename.
 */
#include "designer/InventoryLabel.h"

#include "designer/InventoryFormHost.h"

namespace designer {

TInventoryLabel::TInventoryLabel(InventoryFormHost& owner, int elementMode, int height, int width, int left, int top,
                                 const QString& name)
    : QLabel(name, &owner.FormWidget()), InventoryElement(*this, owner, elementMode, name, 0) {
  setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  FinishCreation(left, top, width, height, /*tabStop=*/false);
}

void TInventoryLabel::SetElementName(const QString& name) {
  // Store and show in one step, or ElementName() and the visible caption would drift apart.
  StoreElementName(name);
  setText(name);
}

}  // namespace designer
