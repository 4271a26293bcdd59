#include "engine/client/TffDBListItem.h"

namespace ff {

void TffDBListItem::dbliSetActive(bool active) {
  if (active == active_ || changing_) return;
  changing_ = true;
  try {
    if (active)
      dbliOpenPrim();
    else
      dbliClosePrim();
  } catch (...) {
    changing_ = false;
    // A failed close still leaves the object closed: its engine side is gone or unusable.
    if (!active) active_ = false;
    throw;
  }
  changing_ = false;
  active_ = active;
}

}  // namespace ff
