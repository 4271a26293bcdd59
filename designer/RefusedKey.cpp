/*
 * Works out, before a line edit handles a key, the text it would hold if it took the key, and
 * keeps the old text for the comparison afterwards.
 */
#include "designer/RefusedKey.h"

namespace designer {

RefusedKey::RefusedKey(const QLineEdit& field, const QKeyEvent& key) : before_(field.text()) {
  const QString text = key.text();
  // Shortcuts and control characters are not typing.
  if (text.isEmpty() || !text.at(0).isPrint() || (key.modifiers() & (Qt::ControlModifier | Qt::AltModifier))) return;
  typed_ = true;
  const int start = field.hasSelectedText() ? field.selectionStart() : field.cursorPosition();
  const int length = field.hasSelectedText() ? static_cast<int>(field.selectedText().size()) : 0;
  // With "23" selected in "1234", typing "x" attempts "1x4".
  attempted_ = before_.left(start) + text + before_.mid(start + length);
}

}  // namespace designer
