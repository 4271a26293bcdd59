// Makes any kind of element on a stand-in form with the sizes the designer places it with.
#pragma once

#include <functional>
#include <string>

#include "FakeFormHost.h"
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

namespace designer::testing {

// The values count up from 0 and ClassName uses them as an index, so a new enumerator needs a name
// at the same position there and a case in MakeElement.
enum class ElementClass { Text, Money, Qty, Date, Time, Memo, ComboBox, Picture, PictureP, Menu, Label, Button };

inline std::string ClassName(ElementClass c) {
  static const char* const kNames[] = {"text",      "money",   "quantity",       "date",         "time",  "memo",
                                       "drop-down", "picture", "record picture", "picture menu", "label", "button"};
  // The index is not range-checked, so c has to be one of the enumerators: Picture has the value 7
  // and gives "picture".
  return kNames[static_cast<int>(c)];
}

// Creates the element at (left, top) in the given mode, with the designer's placing size.
inline InventoryElement& MakeElement(FakeFormHost& host, ElementClass c, int mode, int left, int top,
                                     const QString& name = QStringLiteral("Item")) {
  // Each call passes the height before the width, so 89, 210 makes a memo 210 wide and 89 high. A
  // number between top and name is the field length. The host owns the element, and the returned
  // reference is good for as long as the host keeps it.
  switch (c) {
    case ElementClass::Text:
      // The width given here does not last: with a field length of 30 the tests expect the text
      // field to be 255 wide, not 130.
      return host.Add<TInventoryTextField>(mode, 24, 130, left, top, 30, name);
    case ElementClass::Money:
      return host.Add<TInventoryMoneyField>(mode, 24, 75, left, top, 9, name);
    case ElementClass::Qty:
      return host.Add<TInventoryQtyField>(mode, 24, 60, left, top, 6, name);
    case ElementClass::Date:
      return host.Add<TInventoryDateField>(mode, 24, 130, left, top, 0, name);
    case ElementClass::Time:
      return host.Add<TInventoryTimeField>(mode, 24, 130, left, top, 0, name);
    case ElementClass::Memo:
      return host.Add<TInventoryMemo>(mode, 89, 210, left, top, 0, name);
    case ElementClass::ComboBox:
      return host.Add<TInventoryComboBox>(mode, 24, 145, left, top, 30, name);
    case ElementClass::Picture:
      return host.Add<TInventoryPicture>(mode, 116, 174, left, top, name);
    case ElementClass::PictureP:
      return host.Add<TInventoryPictureP>(mode, 116, 174, left, top, name);
    case ElementClass::Menu:
      return host.Add<TInventoryMenu>(mode, 57, 210, left, top, name);
    case ElementClass::Label:
      return host.Add<TInventoryLabel>(mode, 16, 65, left, top, name);
    case ElementClass::Button:
      return host.Add<TInventoryButton>(mode, 25, 65, left, top, name);
  }
  // Reached when c holds a value that no case names. As the switch has no default, a compiler can
  // warn about an enumerator without a case.
  throw std::logic_error("unknown element class");
}

}  // namespace designer::testing
