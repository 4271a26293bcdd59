#include "designer/InventoryQtyField.h"

#include "designer/InventoryFormHost.h"

namespace designer {

TInventoryQtyField::TInventoryQtyField(InventoryFormHost& owner, int elementMode, int height, int width, int left,
                                       int top, int fieldLength, const QString& name)
    : NumericEntryField(&owner.FormWidget()), InventoryElement(*this, owner, elementMode, name, fieldLength) {
  FinishCreation(left, top, width, height, /*tabStop=*/true);
  SetDataType(DataType::Int32);
  SetDigits(6, 0);
  SetFieldLength(fieldLength);
}

void TInventoryQtyField::SetFieldLength(int n) {
  StoreFieldLengthAndWidth(n);
  SetDigits(n, 0);
}

}  // namespace designer
