// The inventory form's elements as a design of plain values, for saving.
#pragma once

#include <memory>
#include <vector>

#include "inventory/DesignModel.h"

namespace designer {

class InventoryElement;
class TabOrderModel;

// Takes every element in list order with its place in the tab sequence, its label and picture
// menu links, and a drop-down's items; saveButton and cancelButton are the form's. Raises when a
// name holds a character the tables cannot store.
inventory::DesignModel TakeDesignSnapshot(const std::vector<std::unique_ptr<InventoryElement>>& elements,
                                          const TabOrderModel& tabOrders, const InventoryElement* saveButton,
                                          const InventoryElement* cancelButton);

}  // namespace designer
