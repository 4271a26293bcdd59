#include "designer/InventoryMemo.h"

#include "designer/InventoryFormHost.h"

namespace designer {

TInventoryMemo::TInventoryMemo(InventoryFormHost& owner, int elementMode, int height, int width, int left, int top,
                               int fieldLength, const QString& name)
    : QPlainTextEdit(&owner.FormWidget()), InventoryElement(*this, owner, elementMode, name, fieldLength) {
  // Tab moves to the next field as everywhere else on the form.
  setTabChangesFocus(true);
  FinishCreation(left, top, width, height, /*tabStop=*/true);
}

}  // namespace designer
