#include "designer/DefinitionLoader.h"

#include "designer/Inventory.h"
#include "designer/InventoryButton.h"
#include "designer/InventoryComboBox.h"
#include "designer/InventoryDateField.h"
#include "designer/InventoryLabel.h"
#include "designer/InventoryMemo.h"
#include "designer/InventoryMenu.h"
#include "designer/InventoryMoneyField.h"
#include "designer/InventoryPicture.h"
#include "designer/InventoryPictureP.h"
#include "designer/InventoryQtyField.h"
#include "designer/InventoryTextField.h"
#include "designer/InventoryTimeField.h"
#include "inventory/ElementKind.h"
#include "inventory/FormMode.h"
#include "inventory/InventoryDefinition.h"
#include "platform/Win1252.h"

namespace designer {

namespace {

// A picture is always shown at this size, with its menu this far below it in design mode.
constexpr int kPictureWidth = 174;
constexpr int kPictureHeight = 116;
constexpr int kMenuWidth = 210;
constexpr int kMenuHeight = 57;
constexpr int kMenuOffset = 122;

QString NameOf(const inventory::DefinitionRow& row) {
  return QString::fromStdString(platform::Win1252ToUtf8(row.name));
}

}  // namespace

DefinitionLoader::DefinitionLoader(TfrmInventory& form, inventory::InventoryDefinition& definition)
    : form_(form), definition_(definition) {}

bool DefinitionLoader::LoadDefinition(const std::string& fileName, int mode) {
  form_.SetHasPicture(false);
  form_.SetHasDropDown(false);
  definition_.SelectDefinitionFile(fileName);
  LoadFreeLabels(mode);
  const std::optional<inventory::DefinitionRows> rows = definition_.ReadDefinition();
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
  if (mode == inventory::mdDesignTemplate) form_.SetFormMode(inventory::mdDesign);
  // Design drop-downs were filled as they were made.
  if (form_.HasDropDown() && mode > inventory::mdDesignTemplate) {
    for (const auto& element : form_.ElementList())
      if (auto* dropDown = dynamic_cast<TInventoryComboBox*>(element.get())) form_.FillDropDown(*dropDown);
  }
  return true;
}

void DefinitionLoader::LoadFreeLabels(int mode) { LoadAttachedLabel(mode, -1); }

TInventoryLabel* DefinitionLoader::LoadAttachedLabel(int mode, int n) {
  const std::optional<inventory::DefinitionRows> rows = definition_.FindLabels(n);
  if (!rows) return nullptr;
  TInventoryLabel* last = nullptr;
  for (const inventory::DefinitionRow& row : *rows)
    last = &form_.CreateElement<TInventoryLabel>(mode, row.height, row.width, row.xLoc, row.yLoc, NameOf(row));
  return last;
}

void DefinitionLoader::CreateElement(const inventory::DefinitionRow& row, int mode) {
  TInventoryLabel* label = LoadAttachedLabel(mode, row.tabOrder);
  if (row.type == inventory::ekPicture) {
    CreatePicture(row, mode, label);
    return;
  }
  const QString name = NameOf(row);
  const int h = row.height, w = row.width, x = row.xLoc, y = row.yLoc, n = row.length;
  InventoryElement* element = nullptr;
  switch (row.type) {
    case inventory::ekText:
      element = &form_.CreateElement<TInventoryTextField>(mode, h, w, x, y, n, name);
      break;
    case inventory::ekMoney:
      element = &form_.CreateElement<TInventoryMoneyField>(mode, h, w, x, y, n, name);
      break;
    case inventory::ekQuantity:
      element = &form_.CreateElement<TInventoryQtyField>(mode, h, w, x, y, n, name);
      break;
    case inventory::ekDate:
      element = &form_.CreateElement<TInventoryDateField>(mode, h, w, x, y, n, name);
      break;
    case inventory::ekTime:
      element = &form_.CreateElement<TInventoryTimeField>(mode, h, w, x, y, n, name);
      break;
    case inventory::ekMemo:
      element = &form_.CreateElement<TInventoryMemo>(mode, h, w, x, y, n, name);
      break;
    case inventory::ekDropDown: {
      auto& dropDown = form_.CreateElement<TInventoryComboBox>(mode, h, w, x, y, n, name);
      form_.SetHasDropDown(true);
      if (mode == inventory::mdDesignTemplate) form_.FillDropDown(dropDown);
      element = &dropDown;
      break;
    }
    default:
      return;
  }
  element->AttachLabel(label);
  if (mode == inventory::mdDesignTemplate && label != nullptr) label->SetOwnerTabOrder(element->TabOrder());
}

void DefinitionLoader::CreatePicture(const inventory::DefinitionRow& row, int mode, TInventoryLabel* label) {
  const QString name = NameOf(row);
  form_.SetHasPicture(true);
  if (mode == inventory::mdDesignTemplate) {
    auto& picture =
        form_.CreateElement<TInventoryPicture>(mode, kPictureHeight, kPictureWidth, row.xLoc, row.yLoc, name);
    auto& menu =
        form_.CreateElement<TInventoryMenu>(mode, kMenuHeight, kMenuWidth, row.xLoc, row.yLoc + kMenuOffset, name);
    picture.AttachMenu(&menu);
    picture.AttachLabel(label);
    if (label != nullptr) label->SetOwnerTabOrder(picture.TabOrder());
    return;
  }
  auto& display =
      form_.CreateElement<TInventoryPictureP>(mode, kPictureHeight, kPictureWidth, row.xLoc, row.yLoc, name);
  display.AttachLabel(label);
  form_.SetPictureElement(&display);
  display.FillWhite();
  form_.RecordRole().PictureDisplayCreated(display);
}

void DefinitionLoader::CreateButton(const inventory::DefinitionRow& row, int mode) {
  auto& button = form_.CreateElement<TInventoryButton>(mode, row.height, row.width, row.xLoc, row.yLoc, NameOf(row));
  if (button.ElementName() == QStringLiteral("Cancel")) form_.SetCancelButton(&button);
  if (button.ElementName() == QStringLiteral("Save")) form_.SetSaveButton(&button);
}

}  // namespace designer
