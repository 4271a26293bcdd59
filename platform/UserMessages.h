// What code without windows says to the user: a message with an OK button, or a question with Yes
// and No. The program hands both to its message service (platform::Messages()); the command-line
// tool prints messages and answers questions from its options. Texts are UTF-8.
#pragma once

#include <string>

namespace platform {

class UserMessages {
 public:
  virtual ~UserMessages() = default;
  virtual void ShowMessage(const std::string& text) = 0;
  // True for Yes.
  virtual bool AskYesNo(const std::string& title, const std::string& text) = 0;
};

}  // namespace platform
