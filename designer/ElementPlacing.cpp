/*
 * Answers what an armed kind will create and which outline to draw, combining the shared placement
 * table with outline sizes held here.
 */
#include "designer/ElementPlacing.h"

#include "inventory/ElementKind.h"

namespace designer {

std::optional<ElementPlacing::Creation> ElementPlacing::CreationFor(int armedKind) {
  // Kinds that place nothing leave here, before the table is asked for a size.
  if (!Table::PlacesElement(armedKind)) return std::nullopt;
  const inventory::PlacingSize size = Table::SizeFor(armedKind);
  return Creation{Table::KindMade(armedKind), {size.width, size.height}, size.fieldLength};
}

QString ElementPlacing::NameFor(int armedKind, int elementCount) {
  return QString::fromStdString(Table::NamePrefix(armedKind)) + QString::number(elementCount + 1);
}

QSize ElementPlacing::PlacingOutline(int armedKind) {
  switch (armedKind) {
    case inventory::ekPicture:
      return {210, 200};
    case inventory::ekText:
      return {216, 50};
    case inventory::ekMoney:
    case inventory::ekQuantity:
    case inventory::ekDate:
    case inventory::ekTime:
      return {130, 50};
    case inventory::ekMemo:
      return {209, 113};
    default:
      // Several armed codes can mean a drop-down, hence a test instead of a case; other kinds get
      // QSize(), which is invalid rather than zero-sized.
      return inventory::IsDropDownPlacingKind(armedKind) ? QSize(255, 50) : QSize();
  }
}

QSize ElementPlacing::DragOutline(int kind, QSize extent) {
  if (kind == inventory::ekPicture) return {210, 200};
  if (kind == inventory::ekPictureMenu) return {210, 65};
  return extent;
}

}  // namespace designer
