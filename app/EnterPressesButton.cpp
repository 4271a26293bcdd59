/*
 * Turns Enter on a focused push button into a click, through an event filter on the application
 * object, so the QApplication must exist before this object and outlive it.
 */
#include "app/EnterPressesButton.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>

namespace app {

EnterPressesButton::EnterPressesButton() { qApp->installEventFilter(this); }

EnterPressesButton::~EnterPressesButton() { qApp->removeEventFilter(this); }

bool EnterPressesButton::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const auto* key = static_cast<QKeyEvent*>(event);
  if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) return false;
  // Enter on the number pad carries KeypadModifier, so that one is let through; with Ctrl, Shift
  // or Alt the key keeps its usual handling.
  if (key->modifiers() & ~Qt::KeypadModifier) return false;
  auto* button = qobject_cast<QPushButton*>(watched);
  if (button == nullptr || !button->hasFocus() || !button->isEnabled() || !button->isVisible()) return false;
  // A dialog handles Enter itself: its default button, or its own rule for moving on.
  if (qobject_cast<QDialog*>(button->window()) != nullptr) return false;
  button->click();
  // True ends the event here, so the button does not get the key as well.
  return true;
}

}  // namespace app
