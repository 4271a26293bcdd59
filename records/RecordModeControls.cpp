#include "records/RecordModeControls.h"

#include "inventory/FormMode.h"

namespace records {

using namespace inventory;

ModeControls ModeControlsFor(int mode) {
  switch (mode) {
    case mdView:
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

QString RecordCaption(const QString& inventoryName, int32_t number, int64_t count) {
  return inventoryName + QStringLiteral("       ") + QString::number(number) + QStringLiteral(" of ") +
         QString::number(count);
}

}  // namespace records
