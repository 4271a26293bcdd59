#include "app/LoadInventory.h"

#include "app/InventoryCatalogue.h"
#include "app/Main.h"
#include "designer/FormMode.h"
#include "designer/Inventory.h"
#include "platform/QtUserMessages.h"

namespace app {

namespace {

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
    : TfrmFolderChooser(main, form, kTexts, /*closeBox=*/false) {
  setObjectName("frmLoadInventory");
}

std::string TfrmLoadInventory::ListedFolder() {
  return InventoryCatalogue(Main().Data(), platform::QtUserMessages()).DatabaseFolder();
}

std::vector<std::string> TfrmLoadInventory::SubFolders() {
  return InventoryCatalogue(Main().Data(), platform::QtUserMessages()).Inventories();
}

void TfrmLoadInventory::OpenChosen(const QString& name) { Form().OpenInventory(name, designer::mdEdit); }

}  // namespace app
