// A text value: single-line entry whose width and length limit follow its field length.
#pragma once

#include <QLineEdit>

#include "designer/InventoryElement.h"
#include "inventory/ElementKind.h"

namespace designer {

class TInventoryTextField : public QLineEdit, public InventoryElement {
 public:
  TInventoryTextField(InventoryFormHost& owner, int elementMode, int height, int width, int left, int top,
                      int fieldLength, const QString& name);

  int Kind() const override { return inventory::ekText; }
  // At most n characters, n * 85 / 10 pixels wide.
  void SetFieldLength(int n);
};

}  // namespace designer
