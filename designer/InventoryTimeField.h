// A time-of-day value.
#pragma once

#include "designer/InventoryElement.h"
#include "designer/TimeEntryField.h"
#include "inventory/ElementKind.h"

namespace designer {

class TInventoryTimeField : public TimeEntryField, public InventoryElement {
 public:
  // The given width stays in force: fieldLength goes to the element base, and the constructor does
  // not resize the control by it as the text and numeric fields do.
  TInventoryTimeField(InventoryFormHost& owner, int elementMode, int height, int width, int left, int top,
                      int fieldLength, const QString& name);

  int Kind() const override { return inventory::ekTime; }
};

}  // namespace designer
