// The engine's two exception classes.
//
// EffException is raised inside the engine and by data dictionaries; it carries a message number
// (of the engine table or the general table) and the formatted text. EffDatabaseError is what the
// client raises for a non-zero result code.
#pragma once

#include <initializer_list>
#include <stdexcept>
#include <string>

#include "engine/common/ResultCodes.h"
#include "engine/common/TextFormat.h"

namespace ff {

class EffException : public std::runtime_error {
 public:
  EffException(int messageNumber, const std::string& text) : std::runtime_error(text), messageNumber_(messageNumber) {}
  int MessageNumber() const { return messageNumber_; }

 private:
  int messageNumber_;
};

class EffDatabaseError : public std::runtime_error {
 public:
  // The message is "Stowbase: <text of the code> [$<hex>/<decimal>]".
  explicit EffDatabaseError(TffResult code);
  // A client message with its own text already formatted (the "Query ... failed" messages).
  EffDatabaseError(TffResult code, const std::string& text);
  TffResult ErrorCode() const { return code_; }

 private:
  TffResult code_;
};

// Raises EffException with an engine message number and its text filled from args.
[[noreturn]] void RaiseEngineError(int messageNumber, std::initializer_list<FormatArg> args = {});

// Raises EffException with a general-table message number (dictionary errors).
[[noreturn]] void RaiseGeneralError(int messageNumber, std::initializer_list<FormatArg> args = {});

// Builds the client's message for a code: "Stowbase: %s [$%x/%d]".
std::string DatabaseErrorMessage(TffResult code, const std::string& text);

namespace Ffdbbase {
// Does nothing for 0; otherwise raises EffDatabaseError for the code.
void Check(TffResult code);
// Raises a dataset-table message formatted with args (for example 54537 with the property name).
[[noreturn]] void RaiseDatasetError(TffResult code, std::initializer_list<FormatArg> args = {});
}  // namespace Ffdbbase

}  // namespace ff
