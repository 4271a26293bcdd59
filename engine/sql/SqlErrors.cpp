/*
 * Throws ESqlError under one message number for preparing and another for executing; only a
 * prepare error can carry a reply text different from its own text.
 */
#include "engine/sql/SqlErrors.h"

namespace ff::sql {

void RaisePrepareError(const std::string& text, std::string replyText) {
  throw ESqlError(msg::kSqlPrepareFailed, text, std::move(replyText));
}

void RaiseExecError(const std::string& text) { throw ESqlError(msg::kSqlExecFailed, text); }

std::string UnableToOpenTableText(std::string_view tableName) {
  return "Unable to open table: " + std::string(tableName) +
         ". Ensure the table exists and is not in use by another process.";
}

}  // namespace ff::sql
