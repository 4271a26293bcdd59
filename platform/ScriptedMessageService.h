// A message service for tests: records every message, question and dialog, and answers from
// queues the test fills. A question or dialog with nothing queued is answered No / cancelled and
// recorded as unanswered, so a test can assert that nothing unexpected was asked.
#pragma once

#include <deque>
#include <vector>

#include "platform/MessageService.h"

namespace platform {

class ScriptedMessageService : public MessageService {
 public:
  struct Question {
    QString title;
    QString text;
    bool answer;
  };

  void ShowMessage(const QString& text) override;
  bool AskYesNo(const QString& title, const QString& text) override;
  void ShowError(const QString& text) override;
  std::optional<QString> OpenFile(const FileDialogRequest& request) override;
  std::optional<QStringList> OpenFiles(const FileDialogRequest& request) override;
  std::optional<QString> SaveFile(const FileDialogRequest& request) override;
  std::optional<QString> ChooseFolder(const FileDialogRequest& request) override;
  bool ChoosePrinter(QPrinter& printer) override;

  // Script.
  void QueueAnswer(bool yes) { answers_.push_back(yes); }
  void QueueFile(std::optional<QString> path) { files_.push_back(std::move(path)); }
  void QueueFiles(std::optional<QStringList> paths) { fileLists_.push_back(std::move(paths)); }
  // With a PDF path the print dialog is accepted and the printer writes that file, at the given
  // resolution in dots per inch when it is above 0 (the printer's own otherwise).
  void QueuePrinter(std::optional<QString> pdfPath, int resolution = 0) {
    printers_.push_back(std::move(pdfPath));
    resolutions_.push_back(resolution);
  }

  // Record.
  const std::vector<QString>& MessagesShown() const { return messages_; }
  const std::vector<QString>& ErrorsShown() const { return errors_; }
  const std::vector<Question>& QuestionsAsked() const { return questions_; }
  const std::vector<FileDialogRequest>& DialogsShown() const { return dialogs_; }
  int Unanswered() const { return unanswered_; }
  void Clear();

 private:
  std::deque<bool> answers_;
  std::deque<std::optional<QString>> files_;
  std::deque<std::optional<QStringList>> fileLists_;
  std::deque<std::optional<QString>> printers_;
  std::deque<int> resolutions_;
  std::vector<QString> messages_;
  std::vector<QString> errors_;
  std::vector<Question> questions_;
  std::vector<FileDialogRequest> dialogs_;
  int unanswered_ = 0;
};

// Installs a scripted service for the lifetime of the object and restores the previous one.
class ScopedScriptedMessages {
 public:
  ScopedScriptedMessages();
  ~ScopedScriptedMessages();
  ScopedScriptedMessages(const ScopedScriptedMessages&) = delete;
  ScopedScriptedMessages& operator=(const ScopedScriptedMessages&) = delete;
  ScriptedMessageService* operator->() { return service_; }
  ScriptedMessageService& operator*() { return *service_; }

 private:
  ScriptedMessageService* service_;
  std::unique_ptr<MessageService> previous_;
};

}  // namespace platform
