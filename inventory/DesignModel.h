// A design as plain values: every element, label and button of an inventory form in the form's
// element order, with the links between them and the form's tab sequence.
//
// The inventory form takes a snapshot of its controls into one of these to save a design; the
// command-line tool builds one by placing elements as a person would. Both then save it the same
// way (app/InventoryCatalogue.h). Invariants:
//   1. Every item holds one distinct place 0 .. count - 1 in the tab sequence (labels, pictures
//      and buttons too, as windowed controls do).
//   2. Moving an item to place n takes it out and puts it back at n (clamped to the sequence), so
//      the items in between move one place on or back.
//   3. A label's OwnerTabOrder is its own value, apart from its place in the sequence.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "inventory/DefinitionRow.h"
#include "inventory/ElementKind.h"

namespace inventory {

struct DesignItem {
  int kind = 0;      // an element kind code; a button is always ekButton here
  std::string name;  // Windows-1252 bytes
  int length = 0;
  int xLoc = 0;
  int yLoc = 0;
  int width = 0;  // what the definition stores (a date field's kept size)
  int height = 0;
  int ownerTabOrder = -1;                // labels only
  int label = -1;                        // index of the attached label, -1 for none
  int menu = -1;                         // a design picture's picture menu
  std::vector<std::string> listItems{};  // drop-downs: the list table's first contents
};

// Two elements whose names make the same column (and list table) of the Inventory table.
struct FieldNameClash {
  std::string first;
  std::string second;
  std::string fieldName;
};

class DesignModel {
 public:
  // Appends an item at the end of the element list and of the tab sequence; returns its index.
  int Add(DesignItem item);
  void SetButtons(int saveButton, int cancelButton);

  int Count() const { return static_cast<int>(items_.size()); }
  const DesignItem& Item(int index) const { return items_.at(index); }
  DesignItem& Item(int index) { return items_.at(index); }
  const std::vector<DesignItem>& Items() const { return items_; }
  int SaveButton() const { return saveButton_; }
  int CancelButton() const { return cancelButton_; }

  // The item's place in the tab sequence, and moving it there (invariant 2).
  int Position(int index) const;
  void SetPosition(int index, int n);
  // What an element reports as its tab order: a design picture its menu's place.
  int TabOrder(int index) const;

  bool HasPicture() const;
  bool HasDropDown() const;

  // The Save and Cancel buttons take the places after the highest data element's or picture
  // menu's (0 when there is none): Save m + 1, then Cancel m + 2.
  void AssignButtonTabOrders();
  // Each element's attached label takes the element's tab order as its OwnerTabOrder.
  void CopyLabelTabOrders();

  // The definition row each item is written as, and all of them in element order.
  DefinitionRow RowOf(int index) const;
  DefinitionRows Rows() const;

  // The first two data elements whose stored field names are equal ignoring letter case.
  std::optional<FieldNameClash> FindFieldNameClash() const;

 private:
  std::vector<DesignItem> items_;
  std::vector<int> sequence_;  // item indexes in tab order
  int saveButton_ = -1;
  int cancelButton_ = -1;
};

}  // namespace inventory
