// The record form's key preview: the form sees every key before the focused element.
//
//   1. Enter moves the focus to the next control in tab order (wrapping at the end), except in a
//      memo, where it starts a new line, and on a button, which it presses, as buttons always took
//      Enter.
//   2. A paste that an entry field could only take cut short is refused with a message, so the
//      field never silently drops the end of the pasted text.
#pragma once

class QKeyEvent;
class QLineEdit;
class QWidget;

namespace designer {
class InventoryElement;
class InventoryFormHost;
}  // namespace designer

namespace records {

class RecordKeys {
 public:
  explicit RecordKeys(designer::InventoryFormHost& form) : form_(form) {}

  // True when the key was taken and must not reach the element.
  bool KeyPress(const QKeyEvent& event);

  // The element a focused widget belongs to (itself or one of its parents); null for none.
  static designer::InventoryElement* ElementOf(QWidget* widget);

 private:
  bool Enter(designer::InventoryElement& element);
  bool Paste(designer::InventoryElement& element, QLineEdit& field);
  void FocusNextAfter(const designer::InventoryElement& element);

  designer::InventoryFormHost& form_;
};

}  // namespace records
