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
  // With maker, the table has the third text column.
  Fts5Index(const std::string& path, bool maker);
  ~Fts5Index();
  Fts5Index(const Fts5Index&) = delete;
  Fts5Index& operator=(const Fts5Index&) = delete;

  // Indexes the stream's records as rows 1..n, in one transaction; returns the time it took,
  // leaving out the time spent making the records.
  BuildTime Build(RecordStream& records);
  // The IDs of the records matching an FTS5 query, ascending.
  std::vector<int> Match(const std::string& query);

 private:
  void Exec(const char* sql);

  bool maker_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* match_ = nullptr;
};

}  // namespace benchtext
