// Turns the rows of a definition into the inventory form's elements: the free labels first, then
// in ascending TabOrder each element preceded by its label, and the Save and Cancel buttons. Each
// new control takes the next place in the form's tab sequence, so creating them in this order
// reproduces the stored order; the stored numbers themselves are not applied.
#pragma once

#include <string>

#include "inventory/DefinitionRow.h"

namespace inventory {
class InventoryDefinition;
}

namespace designer {

class TInventoryLabel;
class TfrmInventory;

class DefinitionLoader {
 public:
  DefinitionLoader(TfrmInventory& form, inventory::InventoryDefinition& definition);

  // Clears the has-picture and has-drop-down flags and creates the elements of the connected
  // folder's definition in the given mode (2: for design, the form then in mode 1).
  bool LoadDefinition(const std::string& fileName, int mode);
  // Creates every label attached to nothing (TabOrder -1).
  void LoadFreeLabels(int mode);
  // Creates the label rows of tab order n; the last one created, or none.
  TInventoryLabel* LoadAttachedLabel(int mode, int n);
  // The element factories: one element (with its label) or one button from a row.
  void CreateElement(const inventory::DefinitionRow& row, int mode);
  void CreateButton(const inventory::DefinitionRow& row, int mode);

 private:
  void CreatePicture(const inventory::DefinitionRow& row, int mode, TInventoryLabel* label);

  TfrmInventory& form_;
  inventory::InventoryDefinition& definition_;
};

}  // namespace designer
