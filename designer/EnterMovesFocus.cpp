/*
 * Filters the key presses of a dialog's controls and replaces Enter with a Tab press.
 */
#include "designer/EnterMovesFocus.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

namespace designer {

EnterMovesFocus::EnterMovesFocus(QWidget& dialog) : QObject(&dialog) {
  for (QWidget* control : dialog.findChildren<QWidget*>()) control->installEventFilter(this);
}

bool EnterMovesFocus::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress) return false;
  const int key = static_cast<QKeyEvent*>(event)->key();
  if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
  // The Tab passes through this same filter, which lets it by because its key is not Enter.
  QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
  QCoreApplication::sendEvent(watched, &tab);
  return true;
}

}  // namespace designer
