/*
 * Runs SQL on the engine in two steps: Prepare allocates a statement and hands over the text, then
 * Execute runs it and reads from the reply whether there is a cursor to browse or only a row
 * count. ExecSQL and opening the dataset share Execute and differ in whether they keep the cursor.
 * The prepared statement outlives a close, so running the same text again skips preparation.
 */
#include "engine/client/TffQuery.h"

#include <cstring>

#include "engine/client/TffDatabase.h"
#include "engine/client/TffSession.h"
#include "engine/common/Exceptions.h"
#include "engine/common/MessageTables.h"
#include "engine/server/TffBaseServerEngine.h"
#include "engine/sql/SqlReply.h"
#include "engine/table/BinaryValueStream.h"
#include "platform/ErrorLog.h"

namespace ff {

namespace {

// Reads four bytes in the machine's own byte order and moves pos past them. A reply that is too
// short raises kInvalidParameter before anything is read beyond its end.
int32_t ReadInt32(const std::string& reply, size_t& pos) {
  int32_t value = 0;
  if (pos + 4 > reply.size()) Ffdbbase::Check(res::kInvalidParameter);
  std::memcpy(&value, reply.data() + pos, 4);
  pos += 4;
  return value;
}

}  // namespace

TffQuery::~TffQuery() {
  try {
    Close();
    Unprepare();
  } catch (...) {
    platform::LogCurrentError("closing a query");
    // The engine frees a closing client's statements itself.
  }
}

void TffQuery::SetSQL(std::vector<std::string> lines) {
  RequireClosed(res::kDsQueryOpen);
  // Prepare returns at once while a statement exists, so the old one has to go or the new text
  // would never reach the engine.
  if (Prepared()) Unprepare();
  sql_ = std::move(lines);
  rowsAffected_ = -1;
}

// Line breaks go between lines only: "SELECT *" and "FROM t" give "SELECT *\r\nFROM t".
std::string TffQuery::SQLText() const {
  std::string text;
  for (size_t i = 0; i < sql_.size(); ++i) {
    if (i > 0) text += "\r\n";
    text += sql_[i];
  }
  return text;
}

void TffQuery::RaiseWithReply(TffResult code, TffResult clientCode, const std::string& reply) {
  size_t pos = 0;
  std::optional<std::string> text = sql::ReadReplyText(reply, pos);
  // Without a text from the SQL engine, the plain result code is raised; clientCode is used only
  // when there is a text to show.
  if (!text || text->empty()) Ffdbbase::Check(code);
  Ffdbbase::RaiseDatasetError(clientCode, {"\r\n", *text});
}

void TffQuery::Prepare() {
  RequireClosed(res::kDsQueryOpen);
  if (Prepared()) return;
  std::string text = SQLText();
  if (text.find_first_not_of(" \t\r\n") == std::string::npos) Ffdbbase::Check(res::kDsNoSql);
  TffBaseDatabase& db = OpenDatabase();
  TffSqlStmtID statement = 0;
  Ffdbbase::Check(db.Engine().SQLAlloc(db.Session().ClientID(), db.DatabaseID(), EffectiveTimeout(), statement));
  std::string reply;
  TffResult result = db.Engine().SQLPrepare(statement, text, reply);
  // The statement is freed before raising, and statement_ is set only on success, so Prepared() is
  // never true for a text the engine rejected.
  if (result != res::kOk) {
    db.Engine().SQLFree(statement);
    RaiseWithReply(result, res::kDsQueryPrepareFailed, reply);
  }
  statement_ = statement;
}

void TffQuery::Unprepare() {
  if (!Prepared()) return;
  TffSqlStmtID statement = statement_;
  // Cleared before the engine call, so the query counts as unprepared even if freeing fails. With
  // the database closed, only the ID is dropped.
  statement_ = 0;
  if (database_ != nullptr && database_->Active()) Ffdbbase::Check(Engine().SQLFree(statement));
}

void TffQuery::Execute(bool keepCursor) {
  Prepare();
  std::string reply;
  TffCursorID cursor = 0;
  TffResult result = Engine().SQLExec(statement_, keepCursor && requestLive_ ? omReadWrite : omReadOnly, cursor, reply);
  if (result != res::kOk) RaiseWithReply(result, res::kDsQueryExecFailed, reply);
  size_t pos = 0;
  // The reply starts with the cursor ID, which replaces the one from the call. After a zero comes
  // the row count, so 0 and 3 mean three rows changed; after any other ID comes the result's
  // dictionary.
  cursor = static_cast<TffCursorID>(ReadInt32(reply, pos));
  if (cursor == 0) {
    rowsAffected_ = ReadInt32(reply, pos);
    // The statement has already run by now: opening a query that returns no rows raises, but its
    // changes and RowsAffected stand.
    if (keepCursor) Ffdbbase::Check(res::kDsNoCursorHandle);
    return;
  }
  if (!keepCursor) {
    // A select run for its side effects only: nothing to browse.
    Engine().CursorClose(cursor);
    rowsAffected_ = 0;
    return;
  }
  BinaryValueReader stream(std::string_view(reply).substr(pos));
  auto dictionary = std::make_unique<TffDataDictionary>(8192);
  dictionary->ReadFromStream(stream);
  cursorID_ = cursor;
  SetDictionary(std::move(dictionary));
}

void TffQuery::ExecSQL() {
  RequireClosed(res::kDsQueryOpen);
  Execute(false);
}

void TffQuery::InternalOpen() { Execute(true); }

void TffQuery::InternalClose() { TffDataSet::InternalClose(); }

}  // namespace ff
