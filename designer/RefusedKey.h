// Notices a character a person typed that an entry field refused, so the field can say so rather
// than drop it without a word.
#pragma once

#include <QKeyEvent>
#include <QLineEdit>
#include <functional>

namespace designer {

// Told the text a refused key or entry would have made.
using RefusalReport = std::function<void(const QString& attempted)>;

class RefusedKey {
 public:
  // Taken before the field handles the key.
  RefusedKey(const QLineEdit& field, const QKeyEvent& key);
  // After the field handled the key: a character was typed and the text did not take it.
  bool Refused(const QLineEdit& field) const { return typed_ && field.text() == before_; }
  const QString& Attempted() const { return attempted_; }

 private:
  QString before_;
  QString attempted_;
  bool typed_ = false;
};

}  // namespace designer
