// Typing into an entry field as the user would, one key at a time, so validators see every key.
#pragma once

#include <QLineEdit>
#include <QTest>

namespace designer::testing {

inline QString TypeInto(QLineEdit& field, const QString& keys) {
  field.clear();
  QTest::keyClicks(&field, keys);
  return field.text();
}

inline void PressReturn(QWidget& field) { QTest::keyClick(&field, Qt::Key_Return); }

}  // namespace designer::testing
