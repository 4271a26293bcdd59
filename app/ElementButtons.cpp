#include "app/ElementButtons.h"

#include "designer/ElementKind.h"

namespace app {

std::optional<int> ElementButtons::KindOf(const QString& button) {
  struct Entry {
    const char* name;
    int kind;
  } static constexpr kButtons[] = {
      {"btnPicture", designer::ekPicture}, {"btnText", designer::ekText},   {"btnMoney", designer::ekMoney},
      {"btnQty", designer::ekQuantity},    {"btnDate", designer::ekDate},   {"btnTime", designer::ekTime},
      {"btnMemo", designer::ekMemo},
  };
  for (const Entry& entry : kButtons)
    if (button == QLatin1String(entry.name)) return entry.kind;
  return std::nullopt;
}

}  // namespace app
