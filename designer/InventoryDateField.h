// A date value, with a calendar pop-up and the 1925 epoch for two-digit years. The date control
// keeps its own size; the width and height the element was created with are kept apart and are
// what the element reports (Extent) and what a saved definition stores.
#pragma once

#include "designer/DateEntryField.h"
#include "designer/InventoryElement.h"
#include "inventory/ElementKind.h"

namespace designer {

class TInventoryDateField : public DateEntryField, public InventoryElement {
 public:
  static constexpr int kEpoch = 1925;
  static constexpr int kControlWidth = 104;
  static constexpr int kControlHeight = 24;

  TInventoryDateField(InventoryFormHost& owner, int elementMode, int height, int width, int left, int top,
                      int fieldLength, const QString& name);

  int Kind() const override { return inventory::ekDate; }
  QSize Extent() const override { return {keptWidth_, keptHeight_}; }
  int KeptWidth() const { return keptWidth_; }
  int KeptHeight() const { return keptHeight_; }

 private:
  int keptWidth_;
  int keptHeight_;
};

}  // namespace designer
