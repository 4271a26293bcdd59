// The one way the program talks to the user outside its own windows: message boxes, questions,
// file dialogs, the print dialog and the standard error display.
//
// Windows call Messages(); the program installs QtMessageService at start, tests install
// ScriptedMessageService, which records what was shown and answers questions from a script.
#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class QPrinter;
class QWidget;

namespace platform {

struct FileDialogRequest {
  QString title;
  QString startFolder;
  QString filter;         // Qt filter text, for example "Pictures (*.jpg *.gif *.bmp)"
  QString fileName = {};  // the name the dialog offers in startFolder, when it offers one
};

class MessageService {
 public:
  virtual ~MessageService() = default;

  // A modal box with the text and an OK button.
  virtual void ShowMessage(const QString& text) = 0;
  // A modal question with Yes and No buttons; true for Yes.
  virtual bool AskYesNo(const QString& title, const QString& text) = 0;
  // The application's standard error display for an error that escaped an event handler.
  virtual void ShowError(const QString& text) = 0;

  virtual std::optional<QString> OpenFile(const FileDialogRequest& request) = 0;
  virtual std::optional<QStringList> OpenFiles(const FileDialogRequest& request) = 0;
  virtual std::optional<QString> SaveFile(const FileDialogRequest& request) = 0;
  virtual std::optional<QString> ChooseFolder(const FileDialogRequest& request) = 0;

  // The print dialog; true when the user accepted it (the printer then holds the choices).
  virtual bool ChoosePrinter(QPrinter& printer) = 0;
};

// The service in force. Never null: a Qt service is made on first use if none was installed.
MessageService& Messages();

// Installs a service and returns the previous one.
std::unique_ptr<MessageService> SetMessageService(std::unique_ptr<MessageService> service);

class QtMessageService : public MessageService {
 public:
  void ShowMessage(const QString& text) override;
  bool AskYesNo(const QString& title, const QString& text) override;
  void ShowError(const QString& text) override;
  std::optional<QString> OpenFile(const FileDialogRequest& request) override;
  std::optional<QStringList> OpenFiles(const FileDialogRequest& request) override;
  std::optional<QString> SaveFile(const FileDialogRequest& request) override;
  std::optional<QString> ChooseFolder(const FileDialogRequest& request) override;
  bool ChoosePrinter(QPrinter& printer) override;
};

}  // namespace platform
