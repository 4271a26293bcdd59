// A drop-down list element: an editable combo box whose choices come from its list table.
//
// Its edit and list parts take the mouse themselves, so in design mode presses are caught by a
// one-shot interception: while armed, the first press disarms it and is taken by the designer
// (left starts a move, right opens the setup dialog) instead of opening the list. Moving,
// renaming and closing the setup dialog arm it again, so in design mode the list never opens.
//
// In the record modes, leaving the field with a text that none of the items matches (both trimmed,
// letter case ignored) asks whether to add it to the list.
#pragma once

#include <QComboBox>
#include <QStringList>

#include "designer/InventoryElement.h"
#include "inventory/ElementKind.h"

namespace designer {

class TInventoryComboBox : public QComboBox, public InventoryElement {
 public:
  TInventoryComboBox(InventoryFormHost& owner, int elementMode, int height, int width, int left, int top,
                     int fieldLength, const QString& name);

  int Kind() const override { return inventory::ekDropDown; }

  // At most n characters, n * 85 / 10 pixels wide.
  void SetFieldLength(int n);
  // Gives a drop-down being placed its starting list (kinds 15 to 18) and text.
  void SetListKind(int kind);

  QStringList Items() const;
  // Changing the items never changes the text in the field.
  void SetItems(const QStringList& items);
  void AddItem(const QString& item);

  void MoveTo(int x, int y) override;
  void SetElementName(const QString& name) override;
  void ArmPressInterception() { pressArmed_ = true; }
  bool PressInterceptionArmed() const { return pressArmed_; }

  // The list check run when the focus leaves the field in the record modes.
  void CheckListEntry();

 protected:
  bool HandlePress(QObject& watched, const QMouseEvent& event) override;
  void HandleFocusOut(const QFocusEvent& event) override;
  // The designer takes every press on a design drop-down, a right click's menu included.
  bool SwallowsContextMenu() const override { return InDesign(); }

 private:
  bool pressArmed_ = true;
  bool checking_ = false;
};

}  // namespace designer
