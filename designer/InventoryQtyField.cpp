/*
 * Derives the width, range and mask of a whole-number entry from the field length, and words the
 * refusal of an entry outside that range.
 */
#include "designer/InventoryQtyField.h"

#include "designer/InventoryFormHost.h"

namespace designer {

TInventoryQtyField::TInventoryQtyField(InventoryFormHost& owner, int elementMode, int height, int width, int left,
                                       int top, int fieldLength, const QString& name)
    : NumericEntryField(&owner.FormWidget()), InventoryElement(*this, owner, elementMode, name, fieldLength) {
  FinishCreation(left, top, width, height, /*tabStop=*/true);
  SetDataType(DataType::Int32);
  SetDigits(6, 0);
  // Overrides the width passed in and the provisional six digits.
  SetFieldLength(fieldLength);
  ReportRefusals([this](const QString& attempted) {
    TellRefused(attempted, QStringLiteral("whole numbers from %1 to %2").arg(Lowest(), Highest()));
  });
}

void TInventoryQtyField::SetFieldLength(int n) {
  StoreFieldLengthAndWidth(n);
  // No places go to decimals, so a length of 4 allows 0 to 9999 in 34 pixels.
  SetDigits(n, 0);
}

}  // namespace designer
