/*
 * Rebuilds a form's controls from stored definition rows. LoadDefinition selects the file, makes
 * the free labels, then sends each row by its type to CreateElement, CreateButton or the form's
 * record role. CreateElement looks up the label rows bearing the row's tab order before it makes
 * the control and links the two. The mode chooses between design and record pictures and decides
 * when drop-downs are filled. Label lookups go through definition_, so the file must be selected
 * before any of them.
 */
#include "designer/DefinitionLoader.h"

#include "designer/ElementFactory.h"
#include "designer/Inventory.h"
#include "designer/InventoryButton.h"
#include "designer/InventoryComboBox.h"
#include "designer/InventoryLabel.h"
#include "designer/InventoryPicture.h"
#include "designer/InventoryPictureP.h"
#include "inventory/ElementKind.h"
#include "inventory/FormMode.h"
#include "inventory/InventoryDefinition.h"
#include "platform/Win1252.h"

namespace designer {

namespace {

QString NameOf(const inventory::DefinitionRow& row) {
  return QString::fromStdString(platform::Win1252ToUtf8(row.name));
}

}  // namespace

DefinitionLoader::DefinitionLoader(TfrmInventory& form, inventory::InventoryDefinition& definition)
    : form_(form), definition_(definition) {}

bool DefinitionLoader::LoadDefinition(const std::string& fileName, int mode) {
  // HasDropDown is read again after the loop, so a flag left from an earlier definition must not
  // survive to this load.
  form_.SetHasPicture(false);
  form_.SetHasDropDown(false);
  definition_.SelectDefinitionFile(fileName);
  LoadFreeLabels(mode);
  const std::optional<inventory::DefinitionRows> rows = definition_.ReadDefinition();
  // The free labels are already on the form at this point and stay there when the rows cannot be
  // read.
  if (!rows) return false;
  for (const inventory::DefinitionRow& row : *rows) {
    switch (row.type) {
      case inventory::ekPicture:
      case inventory::ekText:
      case inventory::ekMoney:
      case inventory::ekQuantity:
      case inventory::ekDate:
      case inventory::ekTime:
      case inventory::ekMemo:
      case inventory::ekDropDown:
        CreateElement(row, mode);
        break;
      case inventory::ekButton:
      case inventory::ekSaveButton:
      case inventory::ekCancelButton:
        CreateButton(row, mode);
        break;
      case inventory::ekPictureMenu:
        if (form_.FormMode() > inventory::mdDesignTemplate) form_.RecordRole().ShowPictureMenu({row.xLoc, row.yLoc});
        break;
      default:
        // Labels come with their elements; an unknown code makes nothing.
        break;
    }
  }
  // Reached only after the rows were read; on failure the form keeps the mode it had.
  if (mode == inventory::mdDesignTemplate) form_.SetFormMode(inventory::mdDesign);
  // Design drop-downs were filled as they were made.
  if (form_.HasDropDown() && mode > inventory::mdDesignTemplate) {
    for (const auto& element : form_.ElementList())
      if (auto* dropDown = dynamic_cast<TInventoryComboBox*>(element.get())) form_.FillDropDown(*dropDown);
  }
  return true;
}

void DefinitionLoader::LoadFreeLabels(int mode) { LoadAttachedLabel(mode, -1); }

// A null result covers a failed lookup as well as no matching row. When several rows share the
// number, all become labels, but the caller can attach only the last.
TInventoryLabel* DefinitionLoader::LoadAttachedLabel(int mode, int n) {
  const std::optional<inventory::DefinitionRows> rows = definition_.FindLabels(n);
  if (!rows) return nullptr;
  TInventoryLabel* last = nullptr;
  for (const inventory::DefinitionRow& row : *rows)
    last = &form_.CreateElement<TInventoryLabel>(mode, row.height, row.width, row.xLoc, row.yLoc, NameOf(row));
  return last;
}

void DefinitionLoader::CreateElement(const inventory::DefinitionRow& row, int mode) {
  // The lookup uses the stored tab order, which may differ from the one the new control receives.
  TInventoryLabel* label = LoadAttachedLabel(mode, row.tabOrder);
  if (row.type == inventory::ekPicture) {
    CreatePicture(row, mode, label);
    return;
  }
  InventoryElement* element = ElementFactory(form_).CreateField(
      row.type, mode, QRect(row.xLoc, row.yLoc, row.width, row.height), row.length, NameOf(row));
  // A label made above then stays on the form, attached to nothing.
  if (element == nullptr) return;
  // The cast relies on CreateField making a TInventoryComboBox for this type. In later modes
  // LoadDefinition fills the drop-downs in one pass at the end.
  if (row.type == inventory::ekDropDown && mode == inventory::mdDesignTemplate)
    form_.FillDropDown(*static_cast<TInventoryComboBox*>(element));
  element->AttachLabel(label);
  // The label takes the order the element has now, not row.tabOrder, so the pair still agrees
  // after renumbering.
  if (mode == inventory::mdDesignTemplate && label != nullptr) label->SetOwnerTabOrder(element->TabOrder());
}

// A picture's row gives only its place: it is always shown at its fixed size.
void DefinitionLoader::CreatePicture(const inventory::DefinitionRow& row, int mode, TInventoryLabel* label) {
  const QPoint at(row.xLoc, row.yLoc);
  if (mode == inventory::mdDesignTemplate) {
    TInventoryPicture& picture = ElementFactory(form_).CreateDesignPicture(mode, at, NameOf(row));
    picture.AttachLabel(label);
    if (label != nullptr) label->SetOwnerTabOrder(picture.TabOrder());
    return;
  }
  TInventoryPictureP& display = ElementFactory(form_).CreateRecordPicture(mode, at, NameOf(row));
  display.AttachLabel(label);
  form_.SetPictureElement(&display);
  // Told last, when the label is attached and the form already knows its picture element.
  form_.RecordRole().PictureDisplayCreated(display);
}

void DefinitionLoader::CreateButton(const inventory::DefinitionRow& row, int mode) {
  auto& button = form_.CreateElement<TInventoryButton>(mode, row.height, row.width, row.xLoc, row.yLoc, NameOf(row));
  // The role comes from the stored name, compared exactly and with case, not from the row type; a
  // button with another name is created but gets no role.
  if (button.ElementName() == QStringLiteral("Cancel")) form_.SetCancelButton(&button);
  if (button.ElementName() == QStringLiteral("Save")) form_.SetSaveButton(&button);
}

}  // namespace designer
