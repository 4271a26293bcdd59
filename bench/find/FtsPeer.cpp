/*
 * Loads records into an ordinary SQLite table and answers word queries through a full-text index
 * over it. The calls must run BeginFill, Add per record, EndFill, then Fetch, because each stage
 * prepares what the next one uses. A failed execution, preparation or step throws
 * std::runtime_error.
 */
#include "FtsPeer.h"

#include <stdexcept>

namespace benchfind {

FtsPeer::FtsPeer(const std::string& path) {
  if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) throw std::runtime_error("cannot open " + path);
  Exec("PRAGMA journal_mode=WAL");
  Exec("PRAGMA synchronous=FULL");
  // A negative cache_size counts KiB, not pages: 10240 KiB is 10 MB.
  Exec("PRAGMA cache_size=-10240");
  Exec("CREATE TABLE inventory(ID INTEGER PRIMARY KEY, Title TEXT, Colour TEXT, Notes TEXT)");
  // With external content, rows added to inventory do not reach this index until EndFill rebuilds
  // it.
  Exec(
      "CREATE VIRTUAL TABLE words USING fts5(Title, Colour, Notes, content='inventory', content_rowid='ID', "
      "detail=none)");
}

// Statements go first, since sqlite3_close refuses while one is unfinalized; finalizing null does
// nothing.
FtsPeer::~FtsPeer() {
  sqlite3_finalize(insert_);
  sqlite3_finalize(match_);
  sqlite3_close(db_);
}

void FtsPeer::Exec(const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    std::string text = error ? error : "unknown";
    sqlite3_free(error);
    throw std::runtime_error(text);
  }
}

sqlite3_stmt* FtsPeer::Prepare(const char* sql) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr) != SQLITE_OK) throw std::runtime_error(sqlite3_errmsg(db_));
  return statement;
}

void FtsPeer::BeginFill() {
  Exec("BEGIN");
  if (!insert_) insert_ = Prepare("INSERT INTO inventory(ID, Title, Colour, Notes) VALUES (?, ?, ?, ?)");
}

void FtsPeer::Add(const PeerRecord& record) {
  sqlite3_bind_int(insert_, 1, record.id);
  // SQLITE_STATIC makes no copy, so the record's strings must live until the step below is done.
  sqlite3_bind_text(insert_, 2, record.title.c_str(), -1, SQLITE_STATIC);
  sqlite3_bind_text(insert_, 3, record.colour.c_str(), -1, SQLITE_STATIC);
  sqlite3_bind_text(insert_, 4, record.notes.c_str(), -1, SQLITE_STATIC);
  if (sqlite3_step(insert_) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db_));
  sqlite3_reset(insert_);
}

void FtsPeer::EndFill() {
  Exec("COMMIT");
  Exec("INSERT INTO words(words) VALUES('rebuild')");
  match_ = Prepare(
      "SELECT inventory.ID, inventory.Title, inventory.Colour FROM words JOIN inventory ON inventory.ID = words.rowid "
      "WHERE words MATCH ? ORDER BY words.rowid LIMIT ?");
}

std::vector<PeerRow> FtsPeer::Fetch(const std::string& word, int limit) {
  sqlite3_bind_text(match_, 1, word.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_int(match_, 2, limit);
  std::vector<PeerRow> rows;
  auto text = [&](int column) {
    const unsigned char* value = sqlite3_column_text(match_, column);
    return value ? std::string(reinterpret_cast<const char*>(value)) : std::string();
  };
  // Holds the code that ended the loop. It is checked after the reset, so the statement can be
  // reused even when this throws.
  int step;
  while ((step = sqlite3_step(match_)) == SQLITE_ROW) rows.push_back({sqlite3_column_int(match_, 0), text(1), text(2)});
  sqlite3_reset(match_);
  if (step != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db_));
  return rows;
}

}  // namespace benchfind
