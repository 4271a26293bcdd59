/*
 * Keeps prepared statements in a map by handle and turns exceptions into result codes. A handle is
 * allocated, prepared, executed and freed, and its lookup happens under the mutex. Preparing and
 * executing run after that lock is released, on a shared pointer that keeps the statement alive if
 * its handle is freed meanwhile. Those two calls also replace the reply with the failure's text,
 * while allocating and freeing report by code alone.
 */
#include "engine/sql/TffSqlEngine.h"

#include "engine/common/EngineMessages.h"
#include "engine/common/Exceptions.h"
#include "engine/common/ResultTranslation.h"
#include "engine/sql/SqlErrors.h"
#include "engine/sql/SqlReply.h"

namespace ff {

namespace {

// Runs body; on failure the reply holds only the failure's text and the code is returned.
template <typename Body>
TffResult WithReply(std::string& reply, Body&& body) {
  try {
    return body();
  } catch (const sql::ESqlError& e) {
    reply.clear();
    sql::WriteReplyText(reply, e.ReplyText());
    return ResultForException(std::current_exception());
  } catch (const std::exception& e) {
    reply.clear();
    sql::WriteReplyText(reply, e.what());
    return ResultForException(std::current_exception());
  } catch (...) {
    // Nothing is known about this exception's type, so there is no text to send and the reply
    // stays empty.
    reply.clear();
    return ResultForException(std::current_exception());
  }
}

}  // namespace

std::shared_ptr<sql::SqlPreparedStatement> TffSqlEngine::Find(TffStatementId stmtId) const {
  std::lock_guard lock(mutex_);
  auto found = statements_.find(stmtId);
  if (found == statements_.end()) RaiseEngineError(msg::kUnknownStatement, {static_cast<long long>(stmtId)});
  return found->second;
}

TffResult TffSqlEngine::SQLAlloc(uint32_t clientId, uint32_t databaseId, int timeout, TffStatementId& stmtId) {
  return GuardedCall([&] {
    // The server is asked before the mutex is taken, so its work never runs under this engine's
    // lock.
    std::shared_ptr<sql::SqlDatabaseAccess> database = server_.Database(clientId, databaseId);
    if (!database) RaiseEngineError(msg::kUnknownDatabaseId, {static_cast<long long>(databaseId)});
    auto statement = std::make_shared<sql::SqlPreparedStatement>(clientId, databaseId, timeout, database);
    std::lock_guard lock(mutex_);
    // The handle is taken and stored under one lock, so two threads cannot draw the same number.
    // After 4294967295 the counter wraps to 0 and is moved on to 1.
    stmtId = nextId_++;
    if (nextId_ == 0) nextId_ = 1;  // 0 is never a handle
    statements_[stmtId] = std::move(statement);
    return res::kOk;
  });
}

TffResult TffSqlEngine::SQLPrepare(TffStatementId stmtId, std::string_view text, std::string& reply) {
  return WithReply(reply, [&] {
    Find(stmtId)->Prepare(text);
    return res::kOk;
  });
}

TffResult TffSqlEngine::SQLExec(TffStatementId stmtId, bool /*liveResult*/, uint32_t& cursorId, std::string& reply) {
  cursorId = 0;
  return WithReply(reply, [&] {
    std::shared_ptr<sql::SqlPreparedStatement> statement = Find(stmtId);
    reply.clear();
    if (statement->Prepared() && statement->IsSelect()) {
      // The cursor ID must come first in the reply but is known only after the call that produces
      // the rest, so the rest is collected apart.
      std::string rest;
      cursorId =
          server_.OpenResultCursor(statement->ClientId(), statement->DatabaseId(), statement->ExecuteSelect(), rest);
      sql::WriteReplyInt32(reply, static_cast<int32_t>(cursorId));
      reply += rest;
    } else {
      // A statement that is not prepared takes this branch too, with cursorId left at 0.
      int32_t rows = static_cast<int32_t>(statement->ExecuteDelete());
      sql::WriteReplyInt32(reply, 0);
      sql::WriteReplyInt32(reply, rows);
      sql::WriteReplyInt32(reply, rows);
    }
    return res::kOk;
  });
}

TffResult TffSqlEngine::SQLFree(TffStatementId stmtId) {
  return GuardedCall([&] {
    std::lock_guard lock(mutex_);
    if (statements_.erase(stmtId) == 0) RaiseEngineError(msg::kUnknownStatement, {static_cast<long long>(stmtId)});
    return res::kOk;
  });
}

void TffSqlEngine::FreeClientStatements(uint32_t clientId) {
  std::lock_guard lock(mutex_);
  std::erase_if(statements_, [&](const auto& entry) { return entry.second->ClientId() == clientId; });
}

size_t TffSqlEngine::StatementCount() const {
  std::lock_guard lock(mutex_);
  return statements_.size();
}

}  // namespace ff
