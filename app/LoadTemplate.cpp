/*
 * Gives the shared chooser its template texts and folders, and passes the chosen name to the form
 * to start a design.
 */
#include "app/LoadTemplate.h"

#include "app/InventoryCatalogue.h"
#include "app/Main.h"
#include "designer/Inventory.h"
#include "platform/QtUserMessages.h"

namespace app {

namespace {

// Matched to the fields of Texts by position, and kept at file scope because the chooser holds
// only a reference.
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
    : TfrmFolderChooser(main, form, kTexts, /*closeBox=*/true) {
  setObjectName("frmLoadTemplate");
}

// The catalogue is a temporary made for this one call; the folder is returned by value and
// outlasts it.
std::string TfrmLoadTemplate::ListedFolder() {
  return InventoryCatalogue(Main().Data(), platform::QtUserMessages()).TemplatesFolder();
}

std::vector<std::string> TfrmLoadTemplate::SubFolders() {
  return InventoryCatalogue(Main().Data(), platform::QtUserMessages()).Templates();
}

void TfrmLoadTemplate::OpenChosen(const QString& name) { Form().OpenTemplateForDesign(name); }

}  // namespace app
