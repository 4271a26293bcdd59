// bench_sql: preparing a statement and running the field search over rows held in memory.
//
// The peer (SQLite, in memory) prepares the same statement text against the same columns and
// runs the same scan: upper-case one column and match it against '%RED%' with letter case
// counting.
#include <cstdio>
#include <string>
#include <vector>

#include "bench/support/BenchReport.h"
#include "engine/sql/SqlBinder.h"
#include "engine/sql/SqlExecutor.h"
#include "engine/sql/SqlParser.h"
#include "tests/engine/sql/FakeSqlDatabase.h"
#include "tests/engine/sql/SqlTestTables.h"

#ifdef QUILLERY_BENCH_SQLITE
#include <sqlite3.h>
#endif

namespace {

using namespace ff::sql;

const char* kFieldSearch = "SELECT ID, \"ItemName\", \"Color\" FROM Inventory WHERE UPPER(\"ItemName\") LIKE '%RED%'";

std::string ItemName(int i) {
  static const char* kWords[] = {"oak chair", "Dark red lamp", "table", "redwood box", "Blue vase"};
  return std::string(kWords[i % 5]) + " " + std::to_string(i);
}

double OursPrepareRate(int count, const std::shared_ptr<SqlFieldListSchema>& schema) {
  bench::Stopwatch watch;
  for (int i = 0; i < count; ++i) {
    SqlParseResult parsed = ParseSql(kFieldSearch);
    BindSqlStatement(*parsed.statement, schema);
  }
  return count / watch.Seconds();
}

// Returns rows scanned per second; matches counts the rows found.
double OursScanRate(int rows, int rounds, size_t& matches) {
  testing::FakeSqlDatabase database;
  testing::FakeTableData& table = database.AddTable(testing::InventorySchema());
  for (int i = 0; i < rows; ++i)
    table.Insert(testing::RowBuilder(*table.schema).Int("ID", i).Str("ItemName", ItemName(i)).Done());
  SqlParseResult parsed = ParseSql(kFieldSearch);
  bench::Stopwatch watch;
  for (int r = 0; r < rounds; ++r) matches = ExecuteSqlSelect(*parsed.statement, database)->RowCount();
  return static_cast<double>(rows) * rounds / watch.Seconds();
}

#ifdef QUILLERY_BENCH_SQLITE
struct Sqlite {
  sqlite3* db = nullptr;
  Sqlite() {
    sqlite3_open(":memory:", &db);
    sqlite3_exec(db,
                 "PRAGMA case_sensitive_like = ON;"
                 "CREATE TABLE Inventory (ID INTEGER, ItemName TEXT, Color TEXT, Notes BLOB,"
                 " Qty INTEGER, Code INTEGER, Big INTEGER, Tiny INTEGER, Label TEXT)",
                 nullptr, nullptr, nullptr);
  }
  ~Sqlite() { sqlite3_close(db); }
};

double PeerPrepareRate(int count) {
  Sqlite lite;
  bench::Stopwatch watch;
  for (int i = 0; i < count; ++i) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(lite.db, kFieldSearch, -1, &stmt, nullptr);
    sqlite3_finalize(stmt);
  }
  return count / watch.Seconds();
}

double PeerScanRate(int rows, int rounds, size_t& matches) {
  Sqlite lite;
  sqlite3_exec(lite.db, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(lite.db, "INSERT INTO Inventory (ID, ItemName) VALUES (?, ?)", -1, &insert, nullptr);
  for (int i = 0; i < rows; ++i) {
    std::string name = ItemName(i);
    sqlite3_bind_int(insert, 1, i);
    sqlite3_bind_text(insert, 2, name.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_step(insert);
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  sqlite3_exec(lite.db, "COMMIT", nullptr, nullptr, nullptr);
  sqlite3_stmt* query = nullptr;
  sqlite3_prepare_v2(lite.db, kFieldSearch, -1, &query, nullptr);
  bench::Stopwatch watch;
  for (int r = 0; r < rounds; ++r) {
    matches = 0;
    while (sqlite3_step(query) == SQLITE_ROW) ++matches;
    sqlite3_reset(query);
  }
  double rate = static_cast<double>(rows) * rounds / watch.Seconds();
  sqlite3_finalize(query);
  return rate;
}
#endif

}  // namespace

int main(int argc, char** argv) {
  bench::BenchOptions options = bench::ParseOptions(argc, argv);
  int prepares = options.quick ? 20000 : 200000;
  int rows = options.quick ? 20000 : 200000;
  int rounds = options.quick ? 3 : 10;
  auto schema = testing::InventorySchema();

  double oursPrepare = OursPrepareRate(prepares, schema);
  size_t oursMatches = 0;
  double oursScan = OursScanRate(rows, rounds, oursMatches);
#ifdef QUILLERY_BENCH_SQLITE
  bench::ReportComparison("prepare field search", oursPrepare, "sqlite", PeerPrepareRate(prepares), "statements/s",
                          bench::Better::kHigher);
  size_t peerMatches = 0;
  double peerScan = PeerScanRate(rows, rounds, peerMatches);
  if (peerMatches != oursMatches)
    std::fprintf(stderr, "bench_sql: match counts differ (ours %zu, sqlite %zu)\n", oursMatches, peerMatches);
  bench::ReportComparison("field search scan", oursScan, "sqlite", peerScan, "rows/s", bench::Better::kHigher);
#else
  bench::ReportFigure("prepare field search", oursPrepare, "statements/s");
  bench::ReportFigure("field search scan", oursScan, "rows/s");
#endif
  bench::ReportFigure("bench peak memory", static_cast<double>(bench::PeakMemoryKb()), "KB");
  return 0;
}
