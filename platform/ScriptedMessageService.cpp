/*
 * Stands in for the user: each call is recorded, and questions and dialogs take their answer from
 * the front of a queue. OpenFile, SaveFile and ChooseFolder share one queue, so their answers must
 * be queued in the order the calls will come. ScopedScriptedMessages swaps the service in and out.
 */
#include "platform/ScriptedMessageService.h"

#include <QPrinter>

namespace platform {

namespace {

// A queued nullopt is a scripted cancel and leaves the count alone; an empty queue also returns
// nullopt but raises it.
template <typename T>
std::optional<T> Next(std::deque<std::optional<T>>& queue, int& unanswered) {
  if (queue.empty()) {
    ++unanswered;
    return std::nullopt;
  }
  std::optional<T> value;
  value.swap(queue.front());
  queue.pop_front();
  return value;
}

}  // namespace

void ScriptedMessageService::ShowMessage(const QString& text) { messages_.push_back(text); }

bool ScriptedMessageService::AskYesNo(const QString& title, const QString& text) {
  bool answer = false;
  if (answers_.empty()) {
    ++unanswered_;
  } else {
    answer = answers_.front();
    answers_.pop_front();
  }
  questions_.push_back({title, text, answer});
  return answer;
}

void ScriptedMessageService::ShowError(const QString& text) { errors_.push_back(text); }

std::optional<QString> ScriptedMessageService::OpenFile(const FileDialogRequest& request) {
  dialogs_.push_back(request);
  return Next(files_, unanswered_);
}

std::optional<QStringList> ScriptedMessageService::OpenFiles(const FileDialogRequest& request) {
  dialogs_.push_back(request);
  return Next(fileLists_, unanswered_);
}

std::optional<QString> ScriptedMessageService::SaveFile(const FileDialogRequest& request) {
  dialogs_.push_back(request);
  return Next(files_, unanswered_);
}

std::optional<QString> ScriptedMessageService::ChooseFolder(const FileDialogRequest& request) {
  dialogs_.push_back(request);
  return Next(files_, unanswered_);
}

bool ScriptedMessageService::ChoosePrinter(QPrinter& printer) {
  // QueuePrinter fills both queues together, so both are popped together, even for a cancelled
  // dialog; otherwise later resolutions would go to the wrong printer.
  const int resolution = resolutions_.empty() ? 0 : resolutions_.front();
  if (!resolutions_.empty()) resolutions_.pop_front();
  std::optional<QString> pdf = Next(printers_, unanswered_);
  if (!pdf) return false;
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(*pdf);
  if (resolution > 0) printer.setResolution(resolution);
  return true;
}

// Empties the record only; answers still queued stay for later calls.
void ScriptedMessageService::Clear() {
  messages_.clear();
  errors_.clear();
  questions_.clear();
  dialogs_.clear();
  unanswered_ = 0;
}

ScopedScriptedMessages::ScopedScriptedMessages() {
  auto service = std::make_unique<ScriptedMessageService>();
  // The plain pointer is taken before ownership moves to the installed service.
  service_ = service.get();
  previous_ = SetMessageService(std::move(service));
}

// Nested objects must end in reverse order, as each puts back the service it found.
ScopedScriptedMessages::~ScopedScriptedMessages() { SetMessageService(std::move(previous_)); }

}  // namespace platform
