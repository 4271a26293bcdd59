/*
 * Follows the application-wide focus signal and tests the field's text when the focus moves to
 * another control of the dialog. The text refused there is remembered, and the test at save
 * compares against it to choose between the message and a silent return of the focus.
 */
#include "designer/NameFieldCheck.h"

#include <QApplication>
#include <QLineEdit>
#include <QScopedValueRollback>

#include "platform/MessageService.h"

namespace designer {

NameFieldCheck::NameFieldCheck(QWidget& dialog, QLineEdit& field, QWidget& cancel, CharacterProblem problem)
    : QObject(&dialog), dialog_(dialog), field_(field), cancel_(cancel), problem_(std::move(problem)) {
  connect(qApp, &QApplication::focusChanged, this, &NameFieldCheck::FocusChanged);
}

void NameFieldCheck::FocusChanged(QWidget* old, QWidget* now) {
  if (old != &field_ || now == nullptr || now == &cancel_ || now->window() != &dialog_ || refusing_) return;
  if (Refuse()) refused_ = field_.text();
}

bool NameFieldCheck::Refuse() {
  const std::optional<QString> problem = problem_(field_.text());
  if (!problem) return false;
  // The message box and setFocus() move the focus themselves; the flag stops FocusChanged() from
  // starting another refusal meanwhile.
  const QScopedValueRollback<bool> guard(refusing_, true);
  platform::Messages().ShowMessage(*problem);
  field_.setFocus();
  return true;
}

bool NameFieldCheck::RefusedOnSave() {
  if (!problem_(field_.text())) return false;
  if (field_.text() != refused_) {
    Refuse();
  } else {
    field_.setFocus();
  }
  return true;
}

}  // namespace designer
