#include "designer/InventoryComboBox.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScopedValueRollback>

#include "designer/Clock.h"
#include "designer/InventoryFormHost.h"
#include "inventory/DesignPlacement.h"
#include "inventory/DropDownLists.h"
#include "inventory/FormMode.h"
#include "platform/MessageService.h"
#include "platform/Win1252.h"

namespace designer {

namespace {

// The list's own rule over the stored bytes; a text the code page cannot hold matches no item.
std::optional<std::string> ListKey(const QString& text) {
  const std::optional<std::string> stored = platform::Utf8ToWin1252(text.toStdString());
  if (!stored) return std::nullopt;
  return inventory::DropDownLists::EntryKey(*stored);
}

}  // namespace

TInventoryComboBox::TInventoryComboBox(InventoryFormHost& owner, int elementMode, int height, int width, int left,
                                       int top, int fieldLength, const QString& name)
    : QComboBox(&owner.FormWidget()), InventoryElement(*this, owner, elementMode, name, fieldLength) {
  setEditable(true);
  // Typed entries join the list only through the list check.
  setInsertPolicy(QComboBox::NoInsert);
  setCompleter(nullptr);
  FinishCreation(left, top, width, height, /*tabStop=*/true);
  SetFieldLength(fieldLength);
}

void TInventoryComboBox::SetFieldLength(int n) {
  StoreFieldLengthAndWidth(n);
  lineEdit()->setMaxLength(MaxLengthForFieldLength(n));
}

void TInventoryComboBox::SetListKind(int kind) {
  QStringList items;
  for (const std::string& item : inventory::DesignPlacement::StartingList(kind, Today().year()))
    items.append(QString::fromStdString(item));
  // The days and months replace what is there; the years are added to it, newest first.
  if (kind == inventory::ekDropDownDays || kind == inventory::ekDropDownMonths)
    SetItems(items);
  else if (kind == inventory::ekDropDownYears)
    for (const QString& year : items) AddItem(year);
  setEditText(QString::fromStdString(inventory::DesignPlacement::StartingText(kind)));
}

QStringList TInventoryComboBox::Items() const {
  QStringList items;
  items.reserve(count());
  for (int i = 0; i < count(); ++i) items.append(itemText(i));
  return items;
}

void TInventoryComboBox::SetItems(const QStringList& items) {
  const QString text = currentText();
  clear();
  addItems(items);
  setEditText(text);
}

void TInventoryComboBox::AddItem(const QString& item) {
  const QString text = currentText();
  addItem(item);
  setEditText(text);
}

void TInventoryComboBox::MoveTo(int x, int y) {
  InventoryElement::MoveTo(x, y);
  ArmPressInterception();
}

void TInventoryComboBox::SetElementName(const QString& name) {
  InventoryElement::SetElementName(name);
  ArmPressInterception();
}

bool TInventoryComboBox::HandlePress(QObject&, const QMouseEvent& event) {
  if (!pressArmed_) return false;
  pressArmed_ = false;
  // In the record modes the press is the combo box's own: swallowing it would lose the user's
  // first click on the list.
  if (!InDesign()) return false;
  if (event.button() == Qt::LeftButton) Owner().BeginMove(*this);
  if (event.button() == Qt::RightButton) OpenSetupDialog();
  return true;
}

void TInventoryComboBox::HandleFocusOut(const QFocusEvent& event) {
  // Opening its own list, or the whole window losing the focus, is not leaving the field.
  if (event.reason() == Qt::PopupFocusReason || event.reason() == Qt::ActiveWindowFocusReason) return;
  // The list pop-up is a window of its own, so its parents are walked across windows.
  for (const QWidget* next = QApplication::focusWidget(); next != nullptr; next = next->parentWidget()) {
    if (next == this) return;
  }
  CheckListEntry();
}

void TInventoryComboBox::CheckListEntry() {
  if (ElementMode() <= inventory::mdDesignTemplate || checking_) return;
  const QString typed = currentText();
  // A text the code page cannot hold is not blank: it is asked about, and refused when stored.
  const std::optional<std::string> key = ListKey(typed);
  if (key && key->empty()) return;
  for (int i = 0; i < count(); ++i) {
    if (key && ListKey(itemText(i)) == key) return;
  }
  // The question box takes the focus; its return must not ask again.
  const QScopedValueRollback<bool> guard(checking_, true);
  const bool add = platform::Messages().AskYesNo(QStringLiteral("Add To List?"),
                                                 QStringLiteral("\"") + typed +
                                                     QStringLiteral("\" is not currently in this list.\n") +
                                                     QStringLiteral("\nDo Wish to add it?"));
  // The list shows an entry only once its table holds it, so it is there again next time.
  if (add && Owner().AppendListItem(*this, typed)) AddItem(typed);
}

}  // namespace designer
