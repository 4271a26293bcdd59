// Free text over several lines.
#pragma once

#include <QPlainTextEdit>

#include "inventory/ElementKind.h"
#include "designer/InventoryElement.h"

namespace designer {

class TInventoryMemo : public QPlainTextEdit, public InventoryElement {
 public:
  TInventoryMemo(InventoryFormHost& owner, int elementMode, int height, int width, int left, int top,
                 int fieldLength, const QString& name);

  int Kind() const override { return inventory::ekMemo; }
};

}  // namespace designer
