// bench_sql: the program's field search, a statement prepared and run over a table on disk.
//
// Ours: a table file (ID with a unique index, ItemName, Color) filled through the engine and
//   searched with a TffQuery through the in-process engine, default MaxRAM (10 MB). "Prepare" is
//   TffQuery::Prepare: parsing and binding the statement against the open table's dictionary, all
//   that runs before execution; the search opens the query (every row read from the table file,
//   the matches collected) and walks the result reading every column.
// SQLite: a file database with the same rows, journal_mode=WAL, synchronous=FULL, cache_size of
//   10 MB (our MaxRAM), ID INTEGER PRIMARY KEY and case_sensitive_like=ON (our LIKE compares
//   letters exactly). "Prepare" is sqlite3_prepare_v2 (parse, plan, code) and its finalize; the
//   search steps the prepared statement through every match, reading every column.
// Both sides answer the same rows, which the run checks.
#include <cstdio>
#include <string>
#include <vector>

#include "bench/support/BenchReport.h"
#include "engine/client/LocalEngineDatabase.h"
#include "engine/client/TffQuery.h"
#include "engine/client/TffTable.h"
#include "engine/common/Exceptions.h"

#ifdef QUILLERY_BENCH_SQLITE
#include <sqlite3.h>
#endif

namespace {

const char* kFieldSearch = "SELECT ID, \"ItemName\", \"Color\" FROM Inventory WHERE UPPER(\"ItemName\") LIKE '%RED%'";

std::string ItemName(int i) {
  static const char* kWords[] = {"oak chair", "Dark red lamp", "table", "redwood box", "Blue vase"};
  return std::string(kWords[i % 5]) + " " + std::to_string(i);
}

std::string Color(int i) {
  static const char* kColors[] = {"black", "white", "green", "amber"};
  return kColors[i % 4];
}

struct Figures {
  double prepares = 0;  // statements per second
  double scan = 0;      // table rows searched per second
  size_t matches = 0;
};

class Ours {
 public:
  Ours(const std::string& folder, int rows) : local_("Sql", folder) {
    ff::TffDataDictionary dict(8192);
    dict.AddField("ID", "", ff::fftInt32, 0, 0, true);
    dict.AddField("ItemName", "", ff::fftNullAnsiStr, 30, 0, false);
    dict.AddField("Color", "", ff::fftNullAnsiStr, 20, 0, false);
    dict.AddIndex("ID", "", 0, 1, {0}, {}, true, true, true);
    ff::Ffdbbase::Check(local_.database.CreateTable(true, "Inventory", dict));
    ff::TffTable table;
    local_.Attach(table);
    table.SetTableName("Inventory");
    table.SetIndexName("ID");
    table.Open();
    local_.database.StartTransaction();
    for (int i = 0; i < rows; ++i) {
      table.Append();
      table.FieldByName("ID").SetAsInteger(i);
      table.FieldByName("ItemName").SetAsString(ItemName(i));
      table.FieldByName("Color").SetAsString(Color(i));
      table.Post();
    }
    local_.database.Commit();
    table.Close();
    local_.Attach(query_);
  }

  Figures Run(int prepares, int rows, int rounds) {
    Figures f;
    query_.SetSQLText(kFieldSearch);
    bench::Stopwatch watch;
    for (int i = 0; i < prepares; ++i) {
      query_.Prepare();
      query_.Unprepare();
    }
    f.prepares = prepares / watch.Seconds();
    query_.Prepare();
    watch.Restart();
    for (int r = 0; r < rounds; ++r) {
      query_.Open();
      f.matches = 0;
      for (query_.First(); !query_.Eof(); query_.Next()) {
        checksum_ += query_.FieldByName("ID").AsInteger();
        checksum_ += query_.FieldByName("ItemName").AsString().size();
        checksum_ += query_.FieldByName("Color").AsString().size();
        ++f.matches;
      }
      query_.Close();
    }
    f.scan = static_cast<double>(rows) * rounds / watch.Seconds();
    return f;
  }

 private:
  ff::LocalEngineDatabase local_;
  ff::TffQuery query_;
  size_t checksum_ = 0;
};

#ifdef QUILLERY_BENCH_SQLITE
class Peer {
 public:
  Peer(const std::string& path, int rows) {
    sqlite3_open(path.c_str(), &db_);
    Exec("PRAGMA journal_mode=WAL");
    Exec("PRAGMA synchronous=FULL");
    Exec("PRAGMA cache_size=-10240");  // in KiB: our MaxRAM
    Exec("PRAGMA case_sensitive_like=ON");
    Exec("CREATE TABLE Inventory (ID INTEGER PRIMARY KEY, ItemName TEXT, Color TEXT)");
    Exec("BEGIN");
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db_, "INSERT INTO Inventory VALUES (?, ?, ?)", -1, &insert, nullptr);
    for (int i = 0; i < rows; ++i) {
      const std::string name = ItemName(i), color = Color(i);
      sqlite3_bind_int(insert, 1, i);
      sqlite3_bind_text(insert, 2, name.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(insert, 3, color.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_step(insert);
      sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    Exec("COMMIT");
  }
  ~Peer() { sqlite3_close(db_); }

  Figures Run(int prepares, int rows, int rounds) {
    Figures f;
    bench::Stopwatch watch;
    for (int i = 0; i < prepares; ++i) {
      sqlite3_stmt* stmt = nullptr;
      sqlite3_prepare_v2(db_, kFieldSearch, -1, &stmt, nullptr);
      sqlite3_finalize(stmt);
    }
    f.prepares = prepares / watch.Seconds();
    sqlite3_stmt* query = nullptr;
    sqlite3_prepare_v2(db_, kFieldSearch, -1, &query, nullptr);
    watch.Restart();
    for (int r = 0; r < rounds; ++r) {
      f.matches = 0;
      while (sqlite3_step(query) == SQLITE_ROW) {
        checksum_ += static_cast<size_t>(sqlite3_column_int(query, 0));
        checksum_ += static_cast<size_t>(sqlite3_column_bytes(query, 1));
        checksum_ += static_cast<size_t>(sqlite3_column_bytes(query, 2));
        ++f.matches;
      }
      sqlite3_reset(query);
    }
    f.scan = static_cast<double>(rows) * rounds / watch.Seconds();
    sqlite3_finalize(query);
    return f;
  }

 private:
  void Exec(const char* sql) { sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }

  sqlite3* db_ = nullptr;
  size_t checksum_ = 0;
};
#endif

}  // namespace

int main(int argc, char** argv) {
  bench::BenchOptions options = bench::ParseOptions(argc, argv);
  const int prepares = options.quick ? 20000 : 100000;
  const int rows = options.quick ? 10000 : options.large ? 1000000 : 100000;
  const int rounds = options.quick ? 5 : 3;
  try {
    bench::ScratchFolder folder("sql");
    Figures ours = Ours(folder.Path(), rows).Run(prepares, rows, rounds);
#ifdef QUILLERY_BENCH_SQLITE
    Figures peer = Peer(folder.Path() + "/peer.db", rows).Run(prepares, rows, rounds);
    if (peer.matches != ours.matches)
      std::fprintf(stderr, "bench_sql: match counts differ (ours %zu, sqlite %zu)\n", ours.matches, peer.matches);
    bench::ReportComparison("prepare field search", ours.prepares, "sqlite", peer.prepares, "statements/s",
                            bench::Better::kHigher);
    bench::ReportComparison("field search scan", ours.scan, "sqlite", peer.scan, "rows/s", bench::Better::kHigher);
#else
    bench::ReportFigure("prepare field search", ours.prepares, "statements/s");
    bench::ReportFigure("field search scan", ours.scan, "rows/s");
#endif
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_sql: %s\n", e.what());
    return 1;
  }
  bench::ReportFigure("bench peak memory", static_cast<double>(bench::PeakMemoryKb()), "KB");
  return 0;
}
