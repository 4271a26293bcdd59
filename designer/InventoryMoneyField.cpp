/*
 * Derives the width, range and mask of a two-decimal amount from one number, the field length, and
 * words the refusal of an entry outside that range.
 */
#include "designer/InventoryMoneyField.h"

#include "designer/InventoryFormHost.h"

namespace designer {

namespace {
constexpr int kDecimals = 2;
// The decimal point and the decimals are part of the field length.
constexpr int kDecimalPlaces = kDecimals + 1;
}  // namespace

TInventoryMoneyField::TInventoryMoneyField(InventoryFormHost& owner, int elementMode, int height, int width, int left,
                                           int top, int fieldLength, const QString& name)
    : NumericEntryField(&owner.FormWidget()), InventoryElement(*this, owner, elementMode, name, fieldLength) {
  FinishCreation(left, top, width, height, /*tabStop=*/true);
  SetDataType(DataType::Double);
  SetDigits(6, kDecimals);
  // Replaces both the width given to FinishCreation and the six whole digits set just above.
  SetFieldLength(fieldLength);
  // The limits are read when an entry is refused, so the message follows later changes of the
  // field length.
  ReportRefusals([this](const QString& attempted) {
    TellRefused(attempted, QStringLiteral("amounts from %1 to %2").arg(Lowest(), Highest()));
  });
}

void TInventoryMoneyField::SetFieldLength(int n) {
  StoreFieldLengthAndWidth(n);
  // A length of 8 leaves 8 - 3 = 5 whole digits: 0.00 to 99999.99, in a control 68 pixels wide.
  SetDigits(n - kDecimalPlaces, kDecimals);
}

}  // namespace designer
