// Errors of the SQL engine and their texts.
//
// A statement error is an EffException (so the engine interface turns it into a result code)
// that also carries the text for the client's reply stream. For a syntax error that text is the
// parser's listing while the exception itself says "SQL syntax error".
#pragma once

#include <string>
#include <string_view>

#include "engine/common/EngineMessages.h"
#include "engine/common/Exceptions.h"

namespace ff::sql {

class ESqlError : public EffException {
 public:
  ESqlError(int messageNumber, const std::string& text, std::string replyText = {})
      : EffException(messageNumber, text), replyText_(replyText.empty() ? text : std::move(replyText)) {}

  const std::string& ReplyText() const { return replyText_; }

 private:
  std::string replyText_;
};

// Raised while preparing (parsing and binding): result code of "SQL preparation failed".
[[noreturn]] void RaisePrepareError(const std::string& text, std::string replyText = {});
// Raised while executing: result code of "SQL execution failed".
[[noreturn]] void RaiseExecError(const std::string& text);

namespace text {
constexpr std::string_view kStatementEmpty = "Statement is empty";
constexpr std::string_view kSyntaxError = "SQL syntax error";
constexpr std::string_view kUnknownField = "Unknown field:";
constexpr std::string_view kInvalidFieldReference = "Invalid field reference:";
constexpr std::string_view kUnknownTable = "Unknown table: ";
constexpr std::string_view kDatabaseMismatch =
    "The referenced database name %s does not match the current database, %s.";
constexpr std::string_view kOperatorMismatch = "Operator/operand mismatch";
constexpr std::string_view kUnknownOrderColumn = "Unknown column specified in ORDER BY clause: ";
constexpr std::string_view kTooManyOrderColumns = "Too many columns specified in ORDER BY clause (at most 64): ";
}  // namespace text

// "Unable to open table: NAME. Ensure the table exists and is not in use by another process."
std::string UnableToOpenTableText(std::string_view tableName);

}  // namespace ff::sql
