#include "designer/DefinitionLoader.h"

#include "designer/ElementKind.h"
#include "designer/FormMode.h"
#include "designer/Inventory.h"
#include "designer/InventoryButton.h"
#include "designer/InventoryComboBox.h"
#include "designer/InventoryDateField.h"
#include "designer/InventoryDefinition.h"
#include "designer/InventoryLabel.h"
#include "designer/InventoryMemo.h"
#include "designer/InventoryMenu.h"
#include "designer/InventoryMoneyField.h"
#include "designer/InventoryPicture.h"
#include "designer/InventoryPictureP.h"
#include "designer/InventoryQtyField.h"
#include "designer/InventoryTextField.h"
#include "designer/InventoryTimeField.h"
#include "platform/Win1252.h"

namespace designer {

namespace {

// A picture is always shown at this size, with its menu this far below it in design mode.
constexpr int kPictureWidth = 174;
constexpr int kPictureHeight = 116;
constexpr int kMenuWidth = 210;
constexpr int kMenuHeight = 57;
constexpr int kMenuOffset = 122;

QString NameOf(const DefinitionRow& row) { return QString::fromStdString(platform::Win1252ToUtf8(row.name)); }

}  // namespace

DefinitionLoader::DefinitionLoader(TfrmInventory& form, InventoryDefinition& definition)
    : form_(form), definition_(definition) {}

bool DefinitionLoader::LoadDefinition(const std::string& fileName, int mode) {
  form_.SetHasPicture(false);
  form_.SetHasDropDown(false);
  definition_.SelectDefinitionFile(fileName);
  LoadFreeLabels(mode);
  const std::optional<DefinitionRows> rows = definition_.ReadDefinition();
  if (!rows) return false;
  for (const DefinitionRow& row : *rows) {
    switch (row.type) {
      case ekPicture: case ekText: case ekMoney: case ekQuantity: case ekDate: case ekTime: case ekMemo:
      case ekDropDown:
        CreateElement(row, mode);
        break;
      case ekButton: case ekSaveButton: case ekCancelButton:
        CreateButton(row, mode);
        break;
      case ekPictureMenu:
        if (form_.FormMode() > mdDesignTemplate) form_.RecordRole().ShowPictureMenu({row.xLoc, row.yLoc});
        break;
      default:
        // Labels come with their elements; an unknown code makes nothing.
        break;
    }
  }
  if (mode == mdDesignTemplate) form_.SetFormMode(mdDesign);
  // Design drop-downs were filled as they were made.
  if (form_.HasDropDown() && mode > mdDesignTemplate) {
    for (const auto& element : form_.ElementList())
      if (auto* dropDown = dynamic_cast<TInventoryComboBox*>(element.get())) form_.FillDropDown(*dropDown);
  }
  return true;
}

void DefinitionLoader::LoadFreeLabels(int mode) { LoadAttachedLabel(mode, -1); }

TInventoryLabel* DefinitionLoader::LoadAttachedLabel(int mode, int n) {
  const std::optional<DefinitionRows> rows = definition_.FindLabels(n);
  if (!rows) return nullptr;
  TInventoryLabel* last = nullptr;
  for (const DefinitionRow& row : *rows)
    last = &form_.CreateElement<TInventoryLabel>(mode, row.height, row.width, row.xLoc, row.yLoc, NameOf(row));
  return last;
}

void DefinitionLoader::CreateElement(const DefinitionRow& row, int mode) {
  TInventoryLabel* label = LoadAttachedLabel(mode, row.tabOrder);
  if (row.type == ekPicture) {
    CreatePicture(row, mode, label);
    return;
  }
  const QString name = NameOf(row);
  const int h = row.height, w = row.width, x = row.xLoc, y = row.yLoc, n = row.length;
  InventoryElement* element = nullptr;
  switch (row.type) {
    case ekText: element = &form_.CreateElement<TInventoryTextField>(mode, h, w, x, y, n, name); break;
    case ekMoney: element = &form_.CreateElement<TInventoryMoneyField>(mode, h, w, x, y, n, name); break;
    case ekQuantity: element = &form_.CreateElement<TInventoryQtyField>(mode, h, w, x, y, n, name); break;
    case ekDate: element = &form_.CreateElement<TInventoryDateField>(mode, h, w, x, y, n, name); break;
    case ekTime: element = &form_.CreateElement<TInventoryTimeField>(mode, h, w, x, y, n, name); break;
    case ekMemo: element = &form_.CreateElement<TInventoryMemo>(mode, h, w, x, y, n, name); break;
    case ekDropDown: {
      auto& dropDown = form_.CreateElement<TInventoryComboBox>(mode, h, w, x, y, n, name);
      form_.SetHasDropDown(true);
      if (mode == mdDesignTemplate) form_.FillDropDown(dropDown);
      element = &dropDown;
      break;
    }
    default:
      return;
  }
  element->AttachLabel(label);
  if (mode == mdDesignTemplate && label != nullptr) label->SetOwnerTabOrder(element->TabOrder());
}

void DefinitionLoader::CreatePicture(const DefinitionRow& row, int mode, TInventoryLabel* label) {
  const QString name = NameOf(row);
  form_.SetHasPicture(true);
  if (mode == mdDesignTemplate) {
    auto& picture =
        form_.CreateElement<TInventoryPicture>(mode, kPictureHeight, kPictureWidth, row.xLoc, row.yLoc, name);
    auto& menu = form_.CreateElement<TInventoryMenu>(mode, kMenuHeight, kMenuWidth, row.xLoc,
                                                     row.yLoc + kMenuOffset, name);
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

void DefinitionLoader::CreateButton(const DefinitionRow& row, int mode) {
  auto& button = form_.CreateElement<TInventoryButton>(mode, row.height, row.width, row.xLoc, row.yLoc, NameOf(row));
  if (button.ElementName() == QStringLiteral("Cancel")) form_.SetCancelButton(&button);
  if (button.ElementName() == QStringLiteral("Save")) form_.SetSaveButton(&button);
}

}  // namespace designer
