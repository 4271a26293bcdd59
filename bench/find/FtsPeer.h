// The peer of the word searches: SQLite with the inventory in a table (INTEGER PRIMARY KEY) and an
// FTS5 index over its text columns (external content, detail=none, built after the load), WAL,
// synchronous=FULL, cache_size 10 MB, the query prepared once: a word query answered with the
// grid's columns, in ID order, at most as many rows as asked.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>
#include <vector>

namespace benchfind {

struct PeerRecord {
  int32_t id;
  std::string title;
  std::string colour;
  std::string notes;
};

// A row of the found list as it is shown.
struct PeerRow {
  int32_t id;
  std::string title;
  std::string colour;
};

class FtsPeer {
 public:
  explicit FtsPeer(const std::string& path);
  ~FtsPeer();
  FtsPeer(const FtsPeer&) = delete;
  FtsPeer& operator=(const FtsPeer&) = delete;

  void BeginFill();
  void Add(const PeerRecord& record);
  // Commits the rows, builds the index over them and prepares the query.
  void EndFill();
  // ID, Title and Colour of the first rows matching the word.
  std::vector<PeerRow> Fetch(const std::string& word, int limit);

 private:
  void Exec(const char* sql);
  sqlite3_stmt* Prepare(const char* sql);

  sqlite3* db_ = nullptr;
  sqlite3_stmt* insert_ = nullptr;
  sqlite3_stmt* match_ = nullptr;
};

}  // namespace benchfind
