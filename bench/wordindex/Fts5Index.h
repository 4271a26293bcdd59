// The peer full-text index, SQLite FTS5 set up as a careful user would for our work:
//  - the records in a table of their own (INTEGER PRIMARY KEY, in records.db beside the index),
//    and the index built from that table after the load, in one transaction, as our make reads
//    the inventory table;
//  - a contentless FTS5 table without positions (detail=none), which like our Words table holds
//    only which records contain each word (its default tokenizer, unicode61, forgives case and
//    accents as our folded search does);
//  - WAL with synchronous=FULL (every commit flushed, as ours are), a page cache as large as our
//    MaxRAM (10 MB) unless a bench asks for more, statements prepared once when it opens.
#pragma once

#include <sqlite3.h>

#include <string>
#include <vector>

#include "BuildTime.h"
#include "InventoryText.h"

namespace benchtext {

class Fts5Index {
 public:
  static constexpr int kCacheKb = 10 * 1024;

  // Makes the index and its records table in folder. With maker, the records have the third
  // text column. options are added to the index's own (a tokenizer, prefix indexes).
  Fts5Index(const std::string& folder, bool maker, const std::string& options = "", int cacheKb = kCacheKb);
  ~Fts5Index();
  Fts5Index(const Fts5Index&) = delete;
  Fts5Index& operator=(const Fts5Index&) = delete;

  // Loads the stream's records (Windows-1252, given to SQLite as UTF-8) as rows 1..n into the
  // records table, then builds the index from it in one transaction; returns the time the build
  // took (the load is left out, as our figure leaves out the inventory's load).
  BuildTime Build(RecordStream& records);
  // The IDs of the records matching an FTS5 query, ascending.
  std::vector<int> Match(const std::string& query);
  // The number of records matching an FTS5 query.
  int Count(const std::string& query);
  // Empties the connection's page cache, as a fresh connection has it.
  void ReleaseCache() { sqlite3_db_release_memory(db_); }
  // Closes the connection (its statements too); Open makes a fresh one, as a new process would.
  void Close();
  void Open();
  // The index's file (the records table is not in it).
  const std::string& IndexPath() const { return indexPath_; }
  // Up to limit index terms within edits of word (nearer first, then those in more rows), from a
  // table of the index's terms (fts5vocab) read at the first call, with an edit distance function
  // in SQL.
  std::vector<std::string> NearTerms(const std::string& word, int edits, int limit);

 private:
  void OpenConnection();
  void PrepareStatements();
  void Exec(const char* sql);
  sqlite3_stmt* Prepare(const char* sql);

  bool maker_;
  int cacheKb_;
  std::string indexPath_;
  std::string recordsPath_;
  sqlite3* db_ = nullptr;
  sqlite3_stmt* match_ = nullptr;
  sqlite3_stmt* count_ = nullptr;
  sqlite3_stmt* near_ = nullptr;
};

}  // namespace benchtext
