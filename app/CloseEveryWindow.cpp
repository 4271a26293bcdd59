#include "app/CloseEveryWindow.h"

#include <QApplication>

#include "designer/Inventory.h"
#include "designer/InventoryButton.h"
#include "inventory/FormMode.h"
#include "platform/MessageService.h"

namespace app {

namespace {

// Work that closing would throw away: a record being added or edited, or a design.
bool HoldsUnsavedWork(const designer::TfrmInventory& form) {
  const int mode = form.FormMode();
  return form.isVisible() && (mode == inventory::mdAdd || mode == inventory::mdEdit || inventory::IsDesignMode(mode));
}

}  // namespace

bool CloseEveryWindow(designer::TfrmInventory& form, const QWidget& main) {
  if (HoldsUnsavedWork(form) &&
      !platform::Messages().AskYesNo("Exit",
                                     inventory::IsDesignMode(form.FormMode())
                                         ? "The design on the form has not been saved.\nClose without saving it?"
                                         : "The record on the form has not been saved.\nClose without saving it?"))
    return false;
  if (form.isVisible()) {
    if (inventory::IsDesignMode(form.FormMode()) || form.CancelButton() == nullptr)
      form.CloseDiscarding();
    else
      form.CancelButton()->click();
  }
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window == &main || !window->isVisible()) continue;
    window->close();
    // A window that keeps itself open on close would keep the program running.
    window->hide();
  }
  return true;
}

}  // namespace app
