// The peer of the word searches: SQLite with the inventory in a table and an FTS5 index over its
// text columns (external content), answering a word query with the same columns the Match table
// gets, in ID order, at most as many rows.
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <string>

namespace benchfind {

struct PeerRecord {
  int32_t id;
  std::string title;
  std::string colour;
  std::string notes;
};

class FtsPeer {
 public:
  explicit FtsPeer(const std::string& path);
  ~FtsPeer();
  FtsPeer(const FtsPeer&) = delete;
  FtsPeer& operator=(const FtsPeer&) = delete;

  void BeginFill();
  void Add(const PeerRecord& record);
  // Commits the rows and builds the index over them.
  void EndFill();
  // Runs the query and reads ID, Title and Colour of each matching row; the number of rows read.
  int Fetch(const std::string& word, int limit);

 private:
  void Exec(const char* sql);
  sqlite3_stmt* Prepare(const char* sql);

  sqlite3* db_ = nullptr;
  sqlite3_stmt* insert_ = nullptr;
  sqlite3_stmt* match_ = nullptr;
};

}  // namespace benchfind
