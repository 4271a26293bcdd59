// Free text over several lines.
#pragma once

#include <QPlainTextEdit>

#include "designer/InventoryElement.h"
#include "inventory/ElementKind.h"

namespace designer {

class TInventoryMemo : public QPlainTextEdit, public InventoryElement {
 public:
  // The size comes from height and width alone; fieldLength is handed to the element base, and the
  // constructor sets no entry limit from it.
  TInventoryMemo(InventoryFormHost& owner, int elementMode, int height, int width, int left, int top, int fieldLength,
                 const QString& name);

  int Kind() const override { return inventory::ekMemo; }
};

}  // namespace designer
