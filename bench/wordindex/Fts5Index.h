// The peer full-text index: a contentless SQLite FTS5 table without positions, which like our
// Words table holds only which records contain each word.
#pragma once

#include <sqlite3.h>

#include <string>
#include <vector>

#include "BuildTime.h"
#include "InventoryText.h"

namespace benchtext {

class Fts5Index {
 public:
  // With maker, the table has the third text column. options are added to the table's own
  // (a tokenizer, prefix indexes).
  Fts5Index(const std::string& path, bool maker, const std::string& options = "");
  ~Fts5Index();
  Fts5Index(const Fts5Index&) = delete;
  Fts5Index& operator=(const Fts5Index&) = delete;

  // Indexes the stream's records (Windows-1252, given to SQLite as UTF-8) as rows 1..n, in one
  // transaction; returns the time it took, leaving out the time spent making the records.
  BuildTime Build(RecordStream& records);
  // The IDs of the records matching an FTS5 query, ascending.
  std::vector<int> Match(const std::string& query);
  // The number of records matching an FTS5 query.
  int Count(const std::string& query);
  // Empties the connection's page cache, as a fresh connection has it.
  void ReleaseCache() { sqlite3_db_release_memory(db_); }
  // Up to limit index terms within edits of word (nearer first, then those in more rows), from a
  // table of the index's terms (fts5vocab) read at the first call, with an edit distance function
  // in SQL.
  std::vector<std::string> NearTerms(const std::string& word, int edits, int limit);

 private:
  void Exec(const char* sql);

  bool maker_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* match_ = nullptr;
  sqlite3_stmt* count_ = nullptr;
  sqlite3_stmt* near_ = nullptr;
};

}  // namespace benchtext
