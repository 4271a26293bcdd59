// The "Inventory Elements" page's buttons, by object name: the kind each arms for placing.
#pragma once

#include <QString>
#include <optional>

namespace app {

struct ElementButtons {
  // The kind a button arms directly; nothing for "Dropdown List" (which asks the list type first),
  // "Delete" and any other name.
  static std::optional<int> KindOf(const QString& button);
};

}  // namespace app
