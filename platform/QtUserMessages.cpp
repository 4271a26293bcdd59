/*
 * Converts UTF-8 texts to QString and passes them to the message service; the adapter holds no
 * state, so one static instance, made on first use, serves all callers.
 */
#include "platform/QtUserMessages.h"

#include <QString>

#include "platform/MessageService.h"

namespace platform {

namespace {

class ForwardingMessages : public UserMessages {
 public:
  void ShowMessage(const std::string& text) override { Messages().ShowMessage(QString::fromStdString(text)); }
  bool AskYesNo(const std::string& title, const std::string& text) override {
    return Messages().AskYesNo(QString::fromStdString(title), QString::fromStdString(text));
  }
};

}  // namespace

UserMessages& QtUserMessages() {
  static ForwardingMessages messages;
  return messages;
}

}  // namespace platform
