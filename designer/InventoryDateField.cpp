/*
 * Builds a date entry control as a form element, created at its fixed size while the requested
 * width and height are only remembered.
 */
#include "designer/InventoryDateField.h"

#include "designer/InventoryFormHost.h"

namespace designer {

TInventoryDateField::TInventoryDateField(InventoryFormHost& owner, int elementMode, int height, int width, int left,
                                         int top, int fieldLength, const QString& name)
    : DateEntryField(&owner.FormWidget()),
      InventoryElement(*this, owner, elementMode, name, fieldLength),
      keptWidth_(width),
      keptHeight_(height) {
  SetEpoch(kEpoch);
  FinishCreation(left, top, kControlWidth, kControlHeight, /*tabStop=*/true);
  // TellRefused adds the element's name and stays silent in design mode.
  ReportRefusals(
      [this](const QString& attempted) { TellRefused(attempted, QStringLiteral("a date as month/day/year")); });
}

}  // namespace designer
