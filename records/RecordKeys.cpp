/*
 * Maps the focused widget to the element that holds it, then handles Enter and Paste on that
 * element; true tells the caller that the key is used up. Other keys return false and go on to the
 * widget. Nothing is remembered between keys: focus, clipboard and tab order are read afresh at
 * each press.
 */
#include "records/RecordKeys.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "designer/InventoryElement.h"
#include "designer/InventoryFormHost.h"
#include "designer/InventoryMemo.h"
#include "designer/TabOrderModel.h"
#include "platform/MessageService.h"

namespace records {

using designer::InventoryElement;

InventoryElement* RecordKeys::ElementOf(QWidget* widget) {
  for (; widget != nullptr; widget = widget->parentWidget())
    if (auto* element = dynamic_cast<InventoryElement*>(widget)) return element;
  return nullptr;
}

bool RecordKeys::KeyPress(const QKeyEvent& event) {
  QWidget* focused = QApplication::focusWidget();
  InventoryElement* element = ElementOf(focused);
  if (element == nullptr) return false;
  const bool enter = event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter;
  // The keypad's Enter carries KeypadModifier, so that bit is masked out; with Shift, Ctrl or Alt
  // held, Enter isn't taken here.
  if (enter && (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) return Enter(*element);
  auto* field = qobject_cast<QLineEdit*>(focused);
  if (field != nullptr && event.matches(QKeySequence::Paste)) return Paste(*element, *field);
  return false;
}

bool RecordKeys::Enter(InventoryElement& element) {
  if (dynamic_cast<designer::TInventoryMemo*>(&element) != nullptr) return false;
  if (auto* button = dynamic_cast<QPushButton*>(&element.Widget())) {
    button->click();
    return true;
  }
  FocusNextAfter(element);
  return true;
}

void RecordKeys::FocusNextAfter(const InventoryElement& element) {
  designer::TabOrderModel& order = form_.TabOrders();
  const int count = order.Count();
  const int from = order.PositionOf(element.Widget());
  for (int step = 1; step <= count; ++step) {
    // With count 5 and from 3, the steps visit 4, 0, 1, 2 and 3: the last one is the start itself,
    // so the search ends even when no other control can take the focus.
    QWidget* next = order.At((from + step + count) % count);
    if (next != nullptr && (next->focusPolicy() & Qt::TabFocus) && next->isEnabled() && next->isVisible()) {
      next->setFocus(Qt::TabFocusReason);
      return;
    }
  }
}

bool RecordKeys::Paste(InventoryElement& element, QLineEdit& field) {
  const QString pasted = QGuiApplication::clipboard()->text();
  // The paste replaces the selection, so its length comes off: 10 characters with 4 selected and 6
  // pasted make 12.
  const qsizetype result = field.text().size() - field.selectedText().size() + pasted.size();
  if (field.inputMask().isEmpty() && result > field.maxLength()) {
    platform::Messages().ShowMessage(
        QStringLiteral("%1 can keep at most %2 characters; with the pasted text it would hold %3. Nothing was pasted.")
            .arg(element.ElementName())
            .arg(field.maxLength())
            .arg(result));
    return true;
  }
  return false;
}

}  // namespace records
