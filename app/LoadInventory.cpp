/*
 * Gives the shared chooser its inventory texts and passes the chosen name to the form, to be
 * opened with mdEdit.
 */
#include "app/LoadInventory.h"

#include "designer/Inventory.h"
#include "inventory/FormMode.h"

namespace app {

namespace {

// Filled by position, so the order must follow the fields of Texts. The chooser keeps a reference,
// so this must outlive it.
const TfrmFolderChooser::Texts kTexts = {
    "Open an Inventory",
    "Select the folder/directory to open an Inventory",
    "Delete an Inventory",
    "Select the folder/directory to delete an Inventory",
    "You must select an Inventory to delete.",
    "Delete Inventory?",
    "You have requested to delete the Inventory named ",
};

}  // namespace

TfrmLoadInventory::TfrmLoadInventory(TfrmMain& main, designer::TfrmInventory& form)
    : TfrmFolderChooser(main, form, Listing::Inventories, kTexts, /*closeBox=*/false) {
  setObjectName("frmLoadInventory");
}

void TfrmLoadInventory::OpenChosen(const QString& name) { Form().OpenInventory(name, inventory::mdEdit); }

}  // namespace app
