// A money value: a double with two decimals whose range and mask follow the field length, which
// counts the decimal point and the two decimals.
#pragma once

#include "designer/InventoryElement.h"
#include "designer/NumericEntryField.h"
#include "inventory/ElementKind.h"

namespace designer {

class TInventoryMoneyField : public NumericEntryField, public InventoryElement {
 public:
  TInventoryMoneyField(InventoryFormHost& owner, int elementMode, int height, int width, int left, int top,
                       int fieldLength, const QString& name);

  int Kind() const override { return inventory::ekMoney; }
  // n * 85 / 10 pixels wide; 0.00 up to n - 3 nines and ".99".
  void SetFieldLength(int n);
};

}  // namespace designer
