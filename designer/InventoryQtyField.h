// A quantity: a 32-bit integer without decimals whose range and mask follow the field length.
#pragma once

#include "designer/InventoryElement.h"
#include "designer/NumericEntryField.h"
#include "inventory/ElementKind.h"

namespace designer {

class TInventoryQtyField : public NumericEntryField, public InventoryElement {
 public:
  TInventoryQtyField(InventoryFormHost& owner, int elementMode, int height, int width, int left, int top,
                     int fieldLength, const QString& name);

  int Kind() const override { return inventory::ekQuantity; }
  // n * 85 / 10 pixels wide; 0 up to n nines.
  void SetFieldLength(int n);
};

}  // namespace designer
