#include "designer/SetupFields.h"

#include "designer/ElementKind.h"

namespace designer {

SetupFields SetupFields::For(int kind) {
  switch (kind) {
    case ekButton: case ekSaveButton: case ekCancelButton:
      return {.nameEnabled = false, .lengthEnabled = false, .tabOrderEnabled = true, .showsLength = false};
    case ekText: case ekDropDown:
      return {.nameEnabled = true, .lengthEnabled = true, .tabOrderEnabled = true, .showsLength = true};
    case ekMoney: case ekQuantity:
      return {.nameEnabled = true, .lengthEnabled = false, .tabOrderEnabled = true, .showsLength = true};
    case ekDate: case ekTime: case ekMemo: case ekPicture:
      return {.nameEnabled = true, .lengthEnabled = false, .tabOrderEnabled = true, .showsLength = false};
    default:
      return {};
  }
}

QPoint SetupFields::KeepOnScreen(QPoint at, QSize dialog, QSize screen) {
  QPoint place = at;
  if (place.x() + dialog.width() > screen.width()) place.setX(screen.width() - dialog.width());
  if (place.y() + dialog.height() > screen.height()) place.setY(screen.height() - dialog.height());
  return place;
}

}  // namespace designer
