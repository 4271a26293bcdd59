/*
 * Maps an element kind to the fields its setup dialog opens for editing, and shifts the dialog
 * back when it would run past the screen.
 */
#include "designer/SetupFields.h"

#include "inventory/ElementKind.h"

namespace designer {

SetupFields SetupFields::For(int kind) {
  switch (kind) {
    case inventory::ekButton:
    case inventory::ekSaveButton:
    case inventory::ekCancelButton:
      return {.nameEnabled = false, .lengthEnabled = false, .tabOrderEnabled = true, .showsLength = false};
    case inventory::ekText:
    case inventory::ekDropDown:
      return {.nameEnabled = true, .lengthEnabled = true, .tabOrderEnabled = true, .showsLength = true};
    case inventory::ekMoney:
    case inventory::ekQuantity:
      // For these kinds the length is shown but cannot be changed.
      return {.nameEnabled = true, .lengthEnabled = false, .tabOrderEnabled = true, .showsLength = true};
    case inventory::ekDate:
    case inventory::ekTime:
    case inventory::ekMemo:
    case inventory::ekPicture:
      return {.nameEnabled = true, .lengthEnabled = false, .tabOrderEnabled = true, .showsLength = false};
    // A kind not listed above gets the member defaults: nothing can be edited and no length is
    // shown.
    default:
      return {};
  }
}

QPoint SetupFields::KeepOnScreen(QPoint at, QSize dialog, QSize screen) {
  QPoint place = at;
  // On a screen 1024 wide, a dialog 300 wide asked for at x = 900 would end at 1200, so it moves
  // to 724.
  if (place.x() + dialog.width() > screen.width()) place.setX(screen.width() - dialog.width());
  if (place.y() + dialog.height() > screen.height()) place.setY(screen.height() - dialog.height());
  return place;
}

}  // namespace designer
