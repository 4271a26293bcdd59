#include "designer/ElementPlacing.h"

#include "designer/ElementKind.h"

namespace designer {

std::optional<ElementPlacing::Creation> ElementPlacing::CreationFor(int armedKind) {
  switch (armedKind) {
    case ekText: return Creation{ekText, {130, 24}, 30};
    case ekMoney: return Creation{ekMoney, {75, 24}, 9};
    case ekQuantity: return Creation{ekQuantity, {60, 24}, 6};
    case ekDate: return Creation{ekDate, {130, 24}, 0};
    case ekTime: return Creation{ekTime, {130, 24}, 0};
    case ekMemo: return Creation{ekMemo, {210, 89}, 0};
    case ekPicture: return Creation{ekPicture, {174, 116}, -1};
    default:
      if (IsDropDownPlacingKind(armedKind)) return Creation{ekDropDown, {145, 24}, 30};
      return std::nullopt;
  }
}

QString ElementPlacing::NameFor(int armedKind, int elementCount) {
  QString prefix;
  switch (armedKind) {
    case ekText: prefix = QStringLiteral("Text Field "); break;
    case ekMoney: prefix = QStringLiteral("Money Field "); break;
    case ekQuantity: prefix = QStringLiteral("Quantity Field "); break;
    case ekDate: prefix = QStringLiteral("Date Field "); break;
    case ekTime: prefix = QStringLiteral("Time Field "); break;
    case ekMemo: prefix = QStringLiteral("Memo "); break;
    case ekPicture: prefix = QStringLiteral("Picture "); break;
    case ekDropDownDays: prefix = QStringLiteral("Days List "); break;
    case ekDropDownMonths: prefix = QStringLiteral("Months List "); break;
    case ekDropDownYears: prefix = QStringLiteral("Years List "); break;
    default: prefix = QStringLiteral("Drop Down List "); break;
  }
  return prefix + QString::number(elementCount + 1);
}

QSize ElementPlacing::PlacingOutline(int armedKind) {
  switch (armedKind) {
    case ekPicture: return {210, 200};
    case ekText: return {216, 50};
    case ekMoney: case ekQuantity: case ekDate: case ekTime: return {130, 50};
    case ekMemo: return {209, 113};
    default: return IsDropDownPlacingKind(armedKind) ? QSize(255, 50) : QSize();
  }
}

QSize ElementPlacing::DragOutline(int kind, QSize extent) {
  if (kind == ekPicture) return {210, 200};
  if (kind == ekPictureMenu) return {210, 65};
  return extent;
}

}  // namespace designer
