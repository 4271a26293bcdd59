/*
 * Sets up a tab widget with a single page, added before FinishCreation shows the control.
 */
#include "designer/InventoryMenu.h"

#include "designer/InventoryFormHost.h"

namespace designer {

TInventoryMenu::TInventoryMenu(InventoryFormHost& owner, int elementMode, int height, int width, int left, int top,
                               const QString& name)
    : QTabWidget(&owner.FormWidget()), InventoryElement(*this, owner, elementMode, name, 0) {
  // page_ is a member, so it is destroyed before the QTabWidget base and has left the child list
  // by the time that base deletes its children.
  addTab(&page_, QStringLiteral("Picture Menu"));
  FinishCreation(left, top, width, height, /*tabStop=*/true);
}

}  // namespace designer
