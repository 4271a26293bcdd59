#include "Fts5Index.h"

#include <stdexcept>

#include "bench/support/BenchReport.h"

namespace benchtext {

Fts5Index::Fts5Index(const std::string& path, bool maker) : maker_(maker) {
  if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) throw std::runtime_error("cannot open " + path);
  Exec("PRAGMA journal_mode=DELETE");
  Exec("PRAGMA synchronous=FULL");
  Exec(maker ? "CREATE VIRTUAL TABLE inventory USING fts5(name, description, maker, content='', detail=none)"
             : "CREATE VIRTUAL TABLE inventory USING fts5(name, description, content='', detail=none)");
}

Fts5Index::~Fts5Index() {
  sqlite3_finalize(match_);
  sqlite3_close(db_);
}

void Fts5Index::Exec(const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(db_, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    std::string text = error ? error : "unknown";
    sqlite3_free(error);
    throw std::runtime_error(text);
  }
}

BuildTime Fts5Index::Build(RecordStream& records) {
  BuildWatch watch;
  BuildTime time;
  Exec("BEGIN");
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(db_,
                     maker_ ? "INSERT INTO inventory(rowid, name, description, maker) VALUES (?, ?, ?, ?)"
                            : "INSERT INTO inventory(rowid, name, description) VALUES (?, ?, ?)",
                     -1, &insert, nullptr);
  int row = 0;
  for (;;) {
    watch.AddTo(time);
    const std::vector<InventoryRecord> batch = records.Batch(10000);
    watch.Restart();
    if (batch.empty()) break;
    for (const InventoryRecord& record : batch) {
      sqlite3_bind_int(insert, 1, ++row);
      sqlite3_bind_text(insert, 2, record.name.c_str(), -1, SQLITE_STATIC);
      sqlite3_bind_text(insert, 3, record.description.c_str(), -1, SQLITE_STATIC);
      if (maker_) sqlite3_bind_text(insert, 4, record.maker.c_str(), -1, SQLITE_STATIC);
      if (sqlite3_step(insert) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db_));
      sqlite3_reset(insert);
    }
  }
  sqlite3_finalize(insert);
  Exec("COMMIT");
  watch.AddTo(time);
  return time;
}

std::vector<int> Fts5Index::Match(const std::string& query) {
  if (!match_)
    sqlite3_prepare_v2(db_, "SELECT rowid FROM inventory WHERE inventory MATCH ? ORDER BY rowid", -1, &match_, nullptr);
  sqlite3_bind_text(match_, 1, query.c_str(), -1, SQLITE_TRANSIENT);
  std::vector<int> ids;
  int step;
  while ((step = sqlite3_step(match_)) == SQLITE_ROW) ids.push_back(sqlite3_column_int(match_, 0));
  sqlite3_reset(match_);
  if (step != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db_));
  return ids;
}

}  // namespace benchtext
