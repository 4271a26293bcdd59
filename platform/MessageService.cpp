/*
 * Holds the one message service in use and shows messages, questions and file dialogs with Qt.
 * Messages() makes the Qt service on first use unless SetMessageService has put another in its
 * place. Messages, errors and questions run through AskSettled, which ignores keys for a moment;
 * the file and print dialogs do not. A cancelled file dialog gives nothing.
 */
#include "platform/MessageService.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

namespace platform {

namespace {

std::unique_ptr<MessageService>& Current() {
  static std::unique_ptr<MessageService> service;
  return service;
}

// Null when no window of the program is active; the dialog then has no parent.
QWidget* DialogParent() { return QApplication::activeWindow(); }

QString Title() {
  QString name = QApplication::applicationDisplayName();
  return name.isEmpty() ? QStringLiteral("Quillery") : name;
}

// A person typing on when a box appears would answer it with the next space or Enter: for a
// moment after it shows, it takes no keys.
class KeysSettle : public QObject {
 public:
  static constexpr int kSettleMs = 400;
  // A filter on the application object catches keys for every widget, whichever has the focus.
  KeysSettle() {
    shown_.start();
    qApp->installEventFilter(this);
  }
  ~KeysSettle() override { qApp->removeEventFilter(this); }
  KeysSettle(const KeysSettle&) = delete;
  KeysSettle& operator=(const KeysSettle&) = delete;

 protected:
  // Returning true swallows the event: a key 399 ms after the start is dropped, one at 400 ms goes
  // through. Mouse clicks pass at once. ShortcutOverride is included because Qt sends it ahead of
  // a key press that may be a shortcut.
  bool eventFilter(QObject* watched, QEvent* event) override {
    const QEvent::Type type = event->type();
    if ((type == QEvent::KeyPress || type == QEvent::KeyRelease || type == QEvent::ShortcutOverride) &&
        shown_.elapsed() < kSettleMs)
      return true;
    return QObject::eventFilter(watched, event);
  }

 private:
  QElapsedTimer shown_;
};

int AskSettled(QMessageBox::Icon icon, const QString& title, const QString& text, QMessageBox::StandardButtons buttons,
               QMessageBox::StandardButton defaultButton) {
  QMessageBox box(icon, title, text, buttons, DialogParent());
  box.setDefaultButton(defaultButton);
  // Started just before exec shows the box, and taken off again on return.
  const KeysSettle settle;
  return box.exec();
}

}  // namespace

MessageService& Messages() {
  if (!Current()) Current() = std::make_unique<QtMessageService>();
  return *Current();
}

// The caller owns the returned service and can put it back later; a null service makes the next
// Messages() create the Qt one.
std::unique_ptr<MessageService> SetMessageService(std::unique_ptr<MessageService> service) {
  std::unique_ptr<MessageService> previous = std::move(Current());
  Current() = std::move(service);
  return previous;
}

void QtMessageService::ShowMessage(const QString& text) {
  AskSettled(QMessageBox::Information, Title(), text, QMessageBox::Ok, QMessageBox::Ok);
}

// No is the default, so Enter alone declines, and anything but Yes counts as no.
bool QtMessageService::AskYesNo(const QString& title, const QString& text) {
  return AskSettled(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
         QMessageBox::Yes;
}

void QtMessageService::ShowError(const QString& text) {
  AskSettled(QMessageBox::Critical, Title(), text, QMessageBox::Ok, QMessageBox::Ok);
}

std::optional<QString> QtMessageService::OpenFile(const FileDialogRequest& request) {
  QString path = QFileDialog::getOpenFileName(DialogParent(), request.title, request.startFolder, request.filter);
  if (path.isEmpty()) return std::nullopt;
  return path;
}

std::optional<QStringList> QtMessageService::OpenFiles(const FileDialogRequest& request) {
  QStringList paths = QFileDialog::getOpenFileNames(DialogParent(), request.title, request.startFolder, request.filter);
  if (paths.isEmpty()) return std::nullopt;
  return paths;
}

std::optional<QString> QtMessageService::SaveFile(const FileDialogRequest& request) {
  const QString start =
      request.fileName.isEmpty() ? request.startFolder : request.startFolder + QLatin1Char('/') + request.fileName;
  QString path = QFileDialog::getSaveFileName(DialogParent(), request.title, start, request.filter);
  if (path.isEmpty()) return std::nullopt;
  return path;
}

std::optional<QString> QtMessageService::ChooseFolder(const FileDialogRequest& request) {
  QString path = QFileDialog::getExistingDirectory(DialogParent(), request.title, request.startFolder);
  if (path.isEmpty()) return std::nullopt;
  return path;
}

// Accepting the dialog leaves the choices in the caller's printer.
bool QtMessageService::ChoosePrinter(QPrinter& printer) {
  QPrintDialog dialog(&printer, DialogParent());
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace platform
