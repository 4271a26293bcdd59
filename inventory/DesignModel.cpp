/*
 * Keeps the items in element order and, apart from them, a list of their indexes in tab order.
 * Moving an item changes that second list alone, so the indexes used for labels, menus and buttons
 * stay valid. Button places should be settled before labels copy their owners' tab orders, and
 * both before the rows are made, because a label's row holds the copied value.
 */
#include "inventory/DesignModel.h"

#include <algorithm>

#include "inventory/ElementKind.h"
#include "inventory/FieldName.h"
#include "platform/Win1252.h"

namespace inventory {

int DesignModel::Add(DesignItem item) {
  items_.push_back(std::move(item));
  const int index = Count() - 1;
  sequence_.push_back(index);
  return index;
}

void DesignModel::SetButtons(int saveButton, int cancelButton) {
  saveButton_ = saveButton;
  cancelButton_ = cancelButton;
}

int DesignModel::Position(int index) const {
  auto it = std::find(sequence_.begin(), sequence_.end(), index);
  // An index that is not in the sequence gives -1, which SetPosition takes as nothing to move.
  return it == sequence_.end() ? -1 : static_cast<int>(it - sequence_.begin());
}

void DesignModel::SetPosition(int index, int n) {
  const int from = Position(index);
  if (from < 0) return;
  sequence_.erase(sequence_.begin() + from);
  // The place counts in the sequence without the item. Moving item 0 to place 2 in 0 1 2 3 leaves
  // 1 2 3 and then gives 1 2 0 3.
  n = std::clamp(n, 0, static_cast<int>(sequence_.size()));
  sequence_.insert(sequence_.begin() + n, index);
}

int DesignModel::TabOrder(int index) const {
  const DesignItem& item = Item(index);
  if (item.kind == ekPicture && item.menu >= 0) return Position(item.menu);
  return Position(index);
}

bool DesignModel::HasPicture() const {
  return std::any_of(items_.begin(), items_.end(), [](const DesignItem& i) { return i.kind == ekPicture; });
}

bool DesignModel::HasDropDown() const {
  return std::any_of(items_.begin(), items_.end(), [](const DesignItem& i) { return i.kind == ekDropDown; });
}

void DesignModel::AssignButtonTabOrders() {
  int highest = 0;
  for (int i = 0; i < Count(); ++i) {
    // A design picture's place is its menu's, which is counted as a picture menu.
    const int kind = Item(i).kind;
    if (HasColumn(kind) || kind == ekPictureMenu) highest = std::max(highest, Position(i));
  }
  // The tab order is a 16-bit value on the form.
  highest = static_cast<int16_t>(highest);
  // Save goes first so that Cancel lands behind it. From Save, Cancel, E1, E2 the highest is 3:
  // Save is clamped to the end, giving Cancel, E1, E2, Save, and Cancel then follows it there.
  if (saveButton_ >= 0) SetPosition(saveButton_, highest + 1);
  if (cancelButton_ >= 0) SetPosition(cancelButton_, highest + 2);
}

void DesignModel::CopyLabelTabOrders() {
  for (int i = 0; i < Count(); ++i) {
    const DesignItem& item = Item(i);
    // Labels attached to other kinds, such as a picture menu, keep the value they had.
    if (item.label < 0 || !(HasColumn(item.kind) || item.kind == ekPicture)) continue;
    items_.at(item.label).ownerTabOrder = TabOrder(i);
  }
}

DefinitionRow DesignModel::RowOf(int index) const {
  const DesignItem& item = Item(index);
  DefinitionRow row{item.kind, item.name, item.length, item.xLoc, item.yLoc, item.width, item.height, TabOrder(index)};
  // Kinds without a meaningful length store 0, whatever the item holds; a label also reports its
  // owner's tab order in place of its own.
  switch (item.kind) {
    case ekLabel:
      row.length = 0;
      row.tabOrder = item.ownerTabOrder;
      break;
    case ekButton:
    case ekMemo:
    case ekPicture:
    case ekPictureMenu:
      row.length = 0;
      break;
    default:
      break;
  }
  return row;
}

DefinitionRows DesignModel::Rows() const {
  DefinitionRows rows;
  rows.reserve(items_.size());
  for (int i = 0; i < Count(); ++i) rows.push_back(RowOf(i));
  return rows;
}

std::optional<FieldNameClash> DesignModel::FindFieldNameClash() const {
  for (int i = 0; i < Count(); ++i) {
    if (!HasColumn(Item(i).kind)) continue;
    const std::string field = platform::AnsiUpper(StoredFieldNameOf(Item(i).name));
    // Comparing with earlier items alone meets a pair once and never an item with itself. The
    // earlier element is named first, and the field is given in its spelling.
    for (int j = 0; j < i; ++j) {
      if (!HasColumn(Item(j).kind)) continue;
      if (platform::AnsiUpper(StoredFieldNameOf(Item(j).name)) == field)
        return FieldNameClash{Item(j).name, Item(i).name, StoredFieldNameOf(Item(j).name)};
    }
  }
  return std::nullopt;
}

}  // namespace inventory
