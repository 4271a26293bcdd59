#include "designer/InventoryTextField.h"

#include "designer/InventoryFormHost.h"

namespace designer {

namespace {
constexpr int kUnlimitedLength = 32767;
}  // namespace

TInventoryTextField::TInventoryTextField(InventoryFormHost& owner, int elementMode, int height,
                                         int width, int left, int top, int fieldLength,
                                         const QString& name)
    : QLineEdit(&owner.FormWidget()), InventoryElement(*this, owner, elementMode, name, fieldLength) {
  FinishCreation(left, top, width, height, /*tabStop=*/true);
  SetFieldLength(fieldLength);
}

void TInventoryTextField::SetFieldLength(int n) {
  StoreFieldLength(n);
  // A length of 0 or less, as a hand-made definition might hold, limits nothing.
  setMaxLength(n > 0 ? n : kUnlimitedLength);
  resize(WidthForFieldLength(n), height());
}

}  // namespace designer
