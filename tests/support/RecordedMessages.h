// Messages of code without windows, for tests: every message and question is recorded, and
// questions are answered from a queue (No when it is empty).
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/UserMessages.h"

namespace testsupport {

class RecordedMessages : public platform::UserMessages {
 public:
  struct Question {
    std::string title;
    std::string text;
  };

  void ShowMessage(const std::string& text) override { shown.push_back(text); }
  bool AskYesNo(const std::string& title, const std::string& text) override {
    asked.push_back({title, text});
    if (answers.empty()) return false;
    const bool answer = answers.front();
    answers.pop_front();
    return answer;
  }

  std::deque<bool> answers;
  std::vector<std::string> shown;
  std::vector<Question> asked;
};

}  // namespace testsupport
