/*
 * Turns a kind code, a place and a name into a control owned by the form's element list through
 * CreateElement. CreateField covers the kinds that differ only in their class, while the two
 * picture methods build a picture either with a menu for design or as a blank display for records.
 * Whichever path runs, the form's has-picture and has-drop-down flags are raised here together
 * with the element that calls for them.
 */
#include "designer/ElementFactory.h"

#include "designer/Inventory.h"
#include "designer/InventoryComboBox.h"
#include "designer/InventoryDateField.h"
#include "designer/InventoryMemo.h"
#include "designer/InventoryMenu.h"
#include "designer/InventoryMoneyField.h"
#include "designer/InventoryPicture.h"
#include "designer/InventoryPictureP.h"
#include "designer/InventoryQtyField.h"
#include "designer/InventoryTextField.h"
#include "designer/InventoryTimeField.h"
#include "inventory/DesignPlacement.h"
#include "inventory/ElementKind.h"

namespace designer {

using Placement = inventory::DesignPlacement;

InventoryElement* ElementFactory::CreateField(int kind, int mode, QRect place, int length, const QString& name) {
  // The constructors take height before width, the reverse of Qt's usual order; both are plain
  // ints, so a swap would compile unnoticed.
  const int h = place.height(), w = place.width(), x = place.x(), y = place.y(), n = length;
  switch (kind) {
    case inventory::ekText:
      return &form_.CreateElement<TInventoryTextField>(mode, h, w, x, y, n, name);
    case inventory::ekMoney:
      return &form_.CreateElement<TInventoryMoneyField>(mode, h, w, x, y, n, name);
    case inventory::ekQuantity:
      return &form_.CreateElement<TInventoryQtyField>(mode, h, w, x, y, n, name);
    case inventory::ekDate:
      return &form_.CreateElement<TInventoryDateField>(mode, h, w, x, y, n, name);
    case inventory::ekTime:
      return &form_.CreateElement<TInventoryTimeField>(mode, h, w, x, y, n, name);
    case inventory::ekMemo:
      return &form_.CreateElement<TInventoryMemo>(mode, h, w, x, y, n, name);
    case inventory::ekDropDown:
      form_.SetHasDropDown(true);
      return &form_.CreateElement<TInventoryComboBox>(mode, h, w, x, y, n, name);
    default:
      // Pictures, labels, buttons and unknown codes give null with no element made and no flag
      // touched, so callers must test the pointer.
      return nullptr;
  }
}

TInventoryPicture& ElementFactory::CreateDesignPicture(int mode, QPoint at, const QString& name) {
  auto& picture = form_.CreateElement<TInventoryPicture>(mode, Placement::kPictureHeight, Placement::kPictureWidth,
                                                         at.x(), at.y(), name);
  // The menu offset counts from the picture's top edge, not its bottom, and the menu bears the
  // picture's own name.
  auto& menu = form_.CreateElement<TInventoryMenu>(mode, Placement::kMenuHeight, Placement::kMenuWidth, at.x(),
                                                   at.y() + Placement::kMenuOffset, name);
  // Both controls must exist before they are linked, since the picture is handed a pointer to its
  // menu.
  picture.AttachMenu(&menu);
  form_.SetHasPicture(true);
  return picture;
}

TInventoryPictureP& ElementFactory::CreateRecordPicture(int mode, QPoint at, const QString& name) {
  auto& display = form_.CreateElement<TInventoryPictureP>(mode, Placement::kPictureHeight, Placement::kPictureWidth,
                                                          at.x(), at.y(), name);
  form_.SetHasPicture(true);
  display.FillWhite();
  return display;
}

}  // namespace designer
