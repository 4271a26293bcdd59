/*
 * Copies the live elements into a DesignModel of plain values. Pointers between elements become
 * list indexes through one map, and the tab sequence is added last as a rank for each item. The
 * items are added in list order, so an index from the map names the same element in the model.
 */
#include "designer/DesignSnapshot.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "designer/InventoryComboBox.h"
#include "designer/InventoryElement.h"
#include "designer/InventoryLabel.h"
#include "designer/InventoryMenu.h"
#include "designer/InventoryPicture.h"
#include "designer/TabOrderModel.h"
#include "inventory/ElementKind.h"
#include "platform/Win1252.h"

namespace designer {

namespace {

// A character without a Windows-1252 form raises here and abandons the whole snapshot, rather than
// storing a changed name.
std::string Stored(const QString& text) {
  std::optional<std::string> bytes = platform::Utf8ToWin1252(text.toStdString());
  if (!bytes)
    throw std::runtime_error("The name \"" + text.toStdString() + "\" holds a character that cannot be stored.");
  return *bytes;
}

}  // namespace

inventory::DesignModel TakeDesignSnapshot(const std::vector<std::unique_ptr<InventoryElement>>& elements,
                                          const TabOrderModel& tabOrders, const InventoryElement* saveButton,
                                          const InventoryElement* cancelButton) {
  // Filled completely before the items are built, because a label or menu may stand later in the
  // list than the element that refers to it.
  std::map<const InventoryElement*, int> indexOf;
  for (size_t i = 0; i < elements.size(); ++i) indexOf[elements[i].get()] = static_cast<int>(i);
  // A null pointer is not in the map, so a missing label, menu or button becomes -1.
  auto index = [&](const InventoryElement* element) {
    auto it = indexOf.find(element);
    return it == indexOf.end() ? -1 : it->second;
  };

  inventory::DesignModel design;
  for (const auto& owned : elements) {
    const InventoryElement& element = *owned;
    inventory::DesignItem item;
    item.kind = element.Kind();
    item.name = Stored(element.ElementName());
    item.length = element.FieldLength();
    item.xLoc = element.XLoc();
    item.yLoc = element.YLoc();
    item.width = element.Extent().width();
    item.height = element.Extent().height();
    item.label = index(element.AttachedLabel());
    if (auto* label = dynamic_cast<const TInventoryLabel*>(&element)) item.ownerTabOrder = label->OwnerTabOrder();
    if (auto* picture = dynamic_cast<const TInventoryPicture*>(&element)) item.menu = index(picture->PictureMenu());
    if (auto* dropDown = dynamic_cast<const TInventoryComboBox*>(&element))
      for (const QString& text : dropDown->Items()) item.listItems.push_back(Stored(text));
    design.Add(std::move(item));
  }
  design.SetButtons(index(saveButton), index(cancelButton));

  // Put the items in the order they hold in the form's tab sequence.
  std::vector<int> byPosition(elements.size());
  for (size_t i = 0; i < elements.size(); ++i) byPosition[i] = static_cast<int>(i);
  // Sorts indexes, not elements, so the links stored above stay valid. Elements A, B, C at
  // positions 2, 0, 1 sort to 1, 2, 0: B gets rank 0, C rank 1 and A rank 2. Gaps between
  // positions vanish, and equal positions keep list order.
  std::stable_sort(byPosition.begin(), byPosition.end(), [&](int a, int b) {
    return tabOrders.PositionOf(elements[a]->Widget()) < tabOrders.PositionOf(elements[b]->Widget());
  });
  for (size_t rank = 0; rank < byPosition.size(); ++rank) design.SetPosition(byPosition[rank], static_cast<int>(rank));
  return design;
}

}  // namespace designer
