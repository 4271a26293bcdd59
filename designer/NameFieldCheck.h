// The character test of a dialog's name field. It runs when the focus leaves the field for
// another control of the same dialog other than its Cancel button (a message box or another
// window taking the focus is not leaving): the first refused character is reported and the focus
// goes back into the field. Save runs it again, so a refused name is never saved whatever the
// order of focus changes, without repeating the message the leaving has just shown.
#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class QLineEdit;
class QWidget;

namespace designer {

class NameFieldCheck : public QObject {
 public:
  // The message refusing a name's first refused character, or nothing.
  using CharacterProblem = std::function<std::optional<QString>(const QString&)>;

  NameFieldCheck(QWidget& dialog, QLineEdit& field, QWidget& cancel, CharacterProblem problem);

  // Forgets what was refused: a new opening of the dialog.
  void Reset() { refused_.clear(); }
  // For Save: true when the name holds a refused character, reported unless the leaving of the
  // field has just reported it for this very text; the focus goes back into the field.
  bool RefusedOnSave();

 private:
  void FocusChanged(QWidget* old, QWidget* now);
  bool Refuse();

  QWidget& dialog_;
  QLineEdit& field_;
  QWidget& cancel_;
  CharacterProblem problem_;
  QString refused_;
  bool refusing_ = false;
};

}  // namespace designer
