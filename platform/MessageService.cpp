#include "platform/MessageService.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>

namespace platform {

namespace {

std::unique_ptr<MessageService>& Current() {
  static std::unique_ptr<MessageService> service;
  return service;
}

QWidget* DialogParent() { return QApplication::activeWindow(); }

QString Title() {
  QString name = QApplication::applicationDisplayName();
  return name.isEmpty() ? QStringLiteral("Quillery") : name;
}

}  // namespace

MessageService& Messages() {
  if (!Current()) Current() = std::make_unique<QtMessageService>();
  return *Current();
}

std::unique_ptr<MessageService> SetMessageService(std::unique_ptr<MessageService> service) {
  std::unique_ptr<MessageService> previous = std::move(Current());
  Current() = std::move(service);
  return previous;
}

void QtMessageService::ShowMessage(const QString& text) {
  QMessageBox::information(DialogParent(), Title(), text, QMessageBox::Ok);
}

bool QtMessageService::AskYesNo(const QString& title, const QString& text) {
  return QMessageBox::question(DialogParent(), title, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No) ==
         QMessageBox::Yes;
}

void QtMessageService::ShowError(const QString& text) {
  QMessageBox::critical(DialogParent(), Title(), text, QMessageBox::Ok);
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

bool QtMessageService::ChoosePrinter(QPrinter& printer) {
  QPrintDialog dialog(&printer, DialogParent());
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace platform
