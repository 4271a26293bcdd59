/*
 * Keeps a single-line entry's width and character limit tied to one field length, at creation and
 * on later changes.
 */
#include "designer/InventoryTextField.h"

#include "designer/InventoryFormHost.h"

namespace designer {

TInventoryTextField::TInventoryTextField(InventoryFormHost& owner, int elementMode, int height, int width, int left,
                                         int top, int fieldLength, const QString& name)
    : QLineEdit(&owner.FormWidget()), InventoryElement(*this, owner, elementMode, name, fieldLength) {
  FinishCreation(left, top, width, height, /*tabStop=*/true);
  SetFieldLength(fieldLength);
}

void TInventoryTextField::SetFieldLength(int n) {
  StoreFieldLengthAndWidth(n);
  // Lowering the limit also cuts text already in the field. A length of 15 allows 15 characters in
  // 127 pixels, the half pixel dropped.
  setMaxLength(MaxLengthForFieldLength(n));
}

}  // namespace designer
