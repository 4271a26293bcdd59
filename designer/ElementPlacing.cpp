#include "designer/ElementPlacing.h"

#include "inventory/ElementKind.h"

namespace designer {

std::optional<ElementPlacing::Creation> ElementPlacing::CreationFor(int armedKind) {
  switch (armedKind) {
    case inventory::ekText:
      return Creation{inventory::ekText, {130, 24}, 30};
    case inventory::ekMoney:
      return Creation{inventory::ekMoney, {75, 24}, 9};
    case inventory::ekQuantity:
      return Creation{inventory::ekQuantity, {60, 24}, 6};
    case inventory::ekDate:
      return Creation{inventory::ekDate, {130, 24}, 0};
    case inventory::ekTime:
      return Creation{inventory::ekTime, {130, 24}, 0};
    case inventory::ekMemo:
      return Creation{inventory::ekMemo, {210, 89}, 0};
    case inventory::ekPicture:
      return Creation{inventory::ekPicture, {174, 116}, -1};
    default:
      if (inventory::IsDropDownPlacingKind(armedKind)) return Creation{inventory::ekDropDown, {145, 24}, 30};
      return std::nullopt;
  }
}

QString ElementPlacing::NameFor(int armedKind, int elementCount) {
  QString prefix;
  switch (armedKind) {
    case inventory::ekText:
      prefix = QStringLiteral("Text Field ");
      break;
    case inventory::ekMoney:
      prefix = QStringLiteral("Money Field ");
      break;
    case inventory::ekQuantity:
      prefix = QStringLiteral("Quantity Field ");
      break;
    case inventory::ekDate:
      prefix = QStringLiteral("Date Field ");
      break;
    case inventory::ekTime:
      prefix = QStringLiteral("Time Field ");
      break;
    case inventory::ekMemo:
      prefix = QStringLiteral("Memo ");
      break;
    case inventory::ekPicture:
      prefix = QStringLiteral("Picture ");
      break;
    case inventory::ekDropDownDays:
      prefix = QStringLiteral("Days List ");
      break;
    case inventory::ekDropDownMonths:
      prefix = QStringLiteral("Months List ");
      break;
    case inventory::ekDropDownYears:
      prefix = QStringLiteral("Years List ");
      break;
    default:
      prefix = QStringLiteral("Drop Down List ");
      break;
  }
  return prefix + QString::number(elementCount + 1);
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
      return inventory::IsDropDownPlacingKind(armedKind) ? QSize(255, 50) : QSize();
  }
}

QSize ElementPlacing::DragOutline(int kind, QSize extent) {
  if (kind == inventory::ekPicture) return {210, 200};
  if (kind == inventory::ekPictureMenu) return {210, 65};
  return extent;
}

}  // namespace designer
