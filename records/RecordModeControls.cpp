/*
 * Turns a form mode into fixed button settings and builds the caption text, keeping no state.
 */
#include "records/RecordModeControls.h"

#include "inventory/FormMode.h"

namespace records {

using namespace inventory;

ModeControls ModeControlsFor(int mode) {
  switch (mode) {
    case mdView:
      // A caption is given although the button is disabled, so applying all three values doesn't
      // leave "Delete" or "Print" from an earlier mode on it.
      return {false, "Save", false};
    case mdDelete:
      return {true, "Delete", false};
    case mdReport:
      return {true, "Print", true};
    case mdAdd:
    case mdEdit:
    default:
      return {true, "Save", true};
  }
}

QString RecordCaption(const QString& inventoryName, int64_t place, int64_t count) {
  // No record shown (it was not found): just the inventory's name.
  if (place < 1) return inventoryName;
  return inventoryName + QStringLiteral("       ") + QString::number(place) + QStringLiteral(" of ") +
         QString::number(count);
}

}  // namespace records
