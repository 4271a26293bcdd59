/*
 * Looks a button's object name up in a fixed table and gives the element kind paired with it, so
 * "btnQty" gives ekQuantity.
 */
#include "app/ElementButtons.h"

#include "inventory/ElementKind.h"

namespace app {

std::optional<int> ElementButtons::KindOf(const QString& button) {
  struct Entry {
    const char* name;
    int kind;
  } static constexpr kButtons[] = {
      {"btnPicture", inventory::ekPicture}, {"btnText", inventory::ekText}, {"btnMoney", inventory::ekMoney},
      {"btnQty", inventory::ekQuantity},    {"btnDate", inventory::ekDate}, {"btnTime", inventory::ekTime},
      {"btnMemo", inventory::ekMemo},
  };
  for (const Entry& entry : kButtons)
    if (button == QLatin1String(entry.name)) return entry.kind;
  // "btnDropdown" and "btnDeleteElement" end here, having no row in the table.
  return std::nullopt;
}

}  // namespace app
