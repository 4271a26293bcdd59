/*
 * Builds and throws both kinds of exception from a number and a message table. The engine side
 * formats the text first and throws EffException; the client side turns a result code into
 * EffDatabaseError, whose message ends with the code.
 */
#include "engine/common/Exceptions.h"

#include "engine/common/EngineMessages.h"
#include "engine/common/FileLockWait.h"
#include "engine/common/MessageTables.h"

namespace ff {

// The text goes in as an argument, not as the template. Code 54537 ends the message with
// [$D509/54537].
std::string DatabaseErrorMessage(TffResult code, const std::string& text) {
  return FormatText("Stowbase: %s [$%X/%d]", {text, code, code});
}

EffDatabaseError::EffDatabaseError(TffResult code)
    : std::runtime_error(DatabaseErrorMessage(code, ResultCodeText(code))), code_(code) {}

EffDatabaseError::EffDatabaseError(TffResult code, const std::string& text)
    : std::runtime_error(DatabaseErrorMessage(code, text)), code_(code) {}

void RaiseEngineError(int messageNumber, std::initializer_list<FormatArg> args) {
  throw EffException(messageNumber, FormatText(msg::EngineMessageText(messageNumber), args));
}

// Throws the same type as RaiseEngineError, and the exception does not record which table its
// number belongs to.
void RaiseGeneralError(int messageNumber, std::initializer_list<FormatArg> args) {
  throw EffException(messageNumber, FormatText(GeneralMessageText(messageNumber), args));
}

namespace Ffdbbase {

// Success returns before TakeLockRefusal is called; any other code calls it, even if its detail is
// then not used.
void Check(TffResult code) {
  if (code == res::kOk) return;
  // Only a file-lock refusal carries its detail past the result code.
  const std::string detail = TakeLockRefusal();
  if (code == res::kFileLocked && !detail.empty()) throw EffDatabaseError(code, ResultCodeText(code) + " " + detail);
  throw EffDatabaseError(code);
}

void RaiseDatasetError(TffResult code, std::initializer_list<FormatArg> args) {
  throw EffDatabaseError(code, FormatText(ResultCodeText(code), args));
}

}  // namespace Ffdbbase

}  // namespace ff
