#include "app/LoadTemplate.h"

#include "designer/Inventory.h"

namespace app {

namespace {

const TfrmFolderChooser::Texts kTexts = {
    "Load a Design Template",
    "Select the folder/directory to open a Template",
    "Delete an Template",
    "Select the folder/directory to delete a Template",
    "You must select a Template to delete.",
    "Delete Template?",
    "You have requested to delete the Template named ",
};

}  // namespace

TfrmLoadTemplate::TfrmLoadTemplate(TfrmMain& main, designer::TfrmInventory& form)
    : TfrmFolderChooser(main, form, Listing::Templates, kTexts, /*closeBox=*/true) {
  setObjectName("frmLoadTemplate");
}

void TfrmLoadTemplate::OpenChosen(const QString& name) { Form().OpenTemplateForDesign(name); }

}  // namespace app
