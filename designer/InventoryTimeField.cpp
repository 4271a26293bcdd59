/*
 * Places a time entry control on the form at the size given and reports refused input through the
 * element's message.
 */
#include "designer/InventoryTimeField.h"

#include "designer/InventoryFormHost.h"

namespace designer {

TInventoryTimeField::TInventoryTimeField(InventoryFormHost& owner, int elementMode, int height, int width, int left,
                                         int top, int fieldLength, const QString& name)
    : TimeEntryField(&owner.FormWidget()), InventoryElement(*this, owner, elementMode, name, fieldLength) {
  FinishCreation(left, top, width, height, /*tabStop=*/true);
  // The hint is a fixed sample, where the numeric fields quote their current limits.
  ReportRefusals(
      [this](const QString& attempted) { TellRefused(attempted, QStringLiteral("a time such as 2:30 pm")); });
}

}  // namespace designer
