// The client datasets against SQLite on the same workload, in the same run: durable single-record
// inserts, bulk inserts in one transaction, random key lookups, a full scan in index order, and
// deleting a tenth of the records by key. --quick has 10 000 rows, the default 100 000, --large a
// million, inserted in the one transaction.
//
// Ours: a TffTable over a table file with a unique ID index, through the in-process engine with its
//   default MaxRAM (10 MB); each change outside a transaction commits and flushes before returning.
// SQLite: journal_mode=WAL, synchronous=FULL (a commit is on disk when it returns, as ours is),
//   ID INTEGER PRIMARY KEY, cache_size of 10 MB (our MaxRAM), every statement prepared once. The
//   durable inserts are also timed with synchronous=NORMAL, which may lose the last commits in a
//   power cut, and printed beside as a figure of the peer only.
#include <sqlite3.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "bench/support/BenchReport.h"
#include "engine/client/LocalEngineDatabase.h"
#include "engine/client/TffTable.h"
#include "engine/common/Exceptions.h"

namespace {

using namespace ff;

struct Sizes {
  int durable;
  int bulk;
  int lookups;
};

std::string NameOf(int id) {
  static const char* kWords[] = {"oak", "chair", "blue", "vase", "brass", "lamp", "old", "rug", "silver", "clock"};
  return std::string(kWords[id % 10]) + " " + kWords[(id / 10) % 10] + " " + std::to_string(id);
}

// ---- ours ----

class Ours {
 public:
  explicit Ours(const std::string& folder) : local_("Bench", folder) {
    TffDataDictionary dict(8192);
    dict.AddField("ID", "", fftInt32, 0, 0, true);
    dict.AddField("Name", "", fftNullAnsiStr, 30, 0, false);
    dict.AddField("Price", "", fftCurrency, 0, 2, false);
    dict.AddField("Qty", "", fftInt32, 0, 0, false);
    dict.AddField("Memo", "", fftBLOBMemo, 0, 0, false);
    dict.AddIndex("ID", "", 0, 1, {0}, {}, true, true, true);
    Ffdbbase::Check(database_.CreateTable(true, "Items", dict));
    local_.Attach(table_);
    table_.SetTableName("Items");
    table_.SetIndexName("ID");
    table_.Open();
  }

  void Insert(int id) {
    table_.Append();
    table_.FieldByName("ID").SetAsInteger(id);
    table_.FieldByName("Name").SetAsString(NameOf(id));
    table_.FieldByName("Price").SetAsCurrency(id * 0.25);
    table_.FieldByName("Qty").SetAsInteger(id % 97);
    table_.Post();
  }
  void Begin() { database_.StartTransaction(); }
  void Commit() { database_.Commit(); }
  bool Lookup(int id) {
    table_.SetKey();
    table_.FieldByName("ID").SetAsInteger(id);
    return table_.GotoKey();
  }
  int64_t Scan() {
    int64_t sum = 0;
    for (table_.First(); !table_.Eof(); table_.Next()) sum += table_.FieldByName("Qty").AsInteger();
    return sum;
  }
  void Delete(int id) {
    if (Lookup(id)) table_.Delete();
  }

 private:
  LocalEngineDatabase local_;
  TffDatabase& database_ = local_.database;
  TffTable table_;
};

// ---- SQLite, used as the comparison only ----

class Peer {
 public:
  Peer(const std::string& path, const char* synchronous) {
    sqlite3_open(path.c_str(), &db_);
    Exec("PRAGMA journal_mode=WAL");
    Exec((std::string("PRAGMA synchronous=") + synchronous).c_str());
    Exec("PRAGMA cache_size=-10240");  // in KiB: our MaxRAM
    Exec("CREATE TABLE Items (ID INTEGER PRIMARY KEY, Name TEXT, Price INTEGER, Qty INTEGER, Memo TEXT)");
    sqlite3_prepare_v2(db_, "INSERT INTO Items VALUES (?, ?, ?, ?, NULL)", -1, &insert_, nullptr);
    sqlite3_prepare_v2(db_, "SELECT ID, Name, Price, Qty FROM Items WHERE ID = ?", -1, &lookup_, nullptr);
    sqlite3_prepare_v2(db_, "SELECT Qty FROM Items ORDER BY ID", -1, &scan_, nullptr);
    sqlite3_prepare_v2(db_, "DELETE FROM Items WHERE ID = ?", -1, &delete_, nullptr);
  }
  ~Peer() {
    for (sqlite3_stmt* s : {insert_, lookup_, scan_, delete_}) sqlite3_finalize(s);
    sqlite3_close(db_);
  }
  void Exec(const char* sql) { sqlite3_exec(db_, sql, nullptr, nullptr, nullptr); }
  void Insert(int id) {
    std::string name = NameOf(id);
    sqlite3_bind_int(insert_, 1, id);
    sqlite3_bind_text(insert_, 2, name.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int64(insert_, 3, static_cast<int64_t>(id) * 2500);
    sqlite3_bind_int(insert_, 4, id % 97);
    sqlite3_step(insert_);
    sqlite3_reset(insert_);
  }
  void Begin() { Exec("BEGIN"); }
  void Commit() { Exec("COMMIT"); }
  bool Lookup(int id) {
    sqlite3_bind_int(lookup_, 1, id);
    bool found = sqlite3_step(lookup_) == SQLITE_ROW;
    if (found) (void)sqlite3_column_text(lookup_, 1);
    sqlite3_reset(lookup_);
    return found;
  }
  int64_t Scan() {
    int64_t sum = 0;
    while (sqlite3_step(scan_) == SQLITE_ROW) sum += sqlite3_column_int(scan_, 0);
    sqlite3_reset(scan_);
    return sum;
  }
  void Delete(int id) {
    sqlite3_bind_int(delete_, 1, id);
    sqlite3_step(delete_);
    sqlite3_reset(delete_);
  }

 private:
  sqlite3* db_ = nullptr;
  sqlite3_stmt* insert_ = nullptr;
  sqlite3_stmt* lookup_ = nullptr;
  sqlite3_stmt* scan_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
};

template <typename Store>
struct Figures {
  double durable = 0, bulk = 0, lookups = 0, scan = 0, deletes = 0;
  double bulkMemoryMb = 0;
};

template <typename Store>
Figures<Store> Run(Store& store, const Sizes& sizes) {
  Figures<Store> f;
  bench::Stopwatch clock;
  for (int i = 0; i < sizes.durable; ++i) store.Insert(i);
  f.durable = sizes.durable / clock.Seconds();

  bench::PeakGrowth growth;
  clock.Restart();
  store.Begin();
  for (int i = sizes.durable; i < sizes.durable + sizes.bulk; ++i) store.Insert(i);
  store.Commit();
  f.bulk = sizes.bulk / clock.Seconds();
  f.bulkMemoryMb = static_cast<double>(growth.Kb()) / 1024;

  int total = sizes.durable + sizes.bulk;
  std::mt19937 random(7);
  std::uniform_int_distribution<int> pick(0, total - 1);
  clock.Restart();
  int found = 0;
  for (int i = 0; i < sizes.lookups; ++i) found += store.Lookup(pick(random));
  f.lookups = sizes.lookups / clock.Seconds();
  if (found != sizes.lookups) std::fprintf(stderr, "lookups found %d of %d\n", found, sizes.lookups);

  clock.Restart();
  store.Scan();
  f.scan = total / clock.Seconds();

  clock.Restart();
  store.Begin();
  for (int id = 0; id < total; id += 10) store.Delete(id);
  store.Commit();
  f.deletes = (total / 10) / clock.Seconds();
  return f;
}

}  // namespace

int main(int argc, char** argv) {
  bench::BenchOptions options = bench::ParseOptions(argc, argv);
  Sizes sizes = options.quick   ? Sizes{200, 10000, 10000}
                : options.large ? Sizes{2000, 1000000, 100000}
                                : Sizes{2000, 100000, 100000};
  bench::ScratchFolder ours("datasets-ours");
  bench::ScratchFolder peer("datasets-peer");
  Ours ourStore(ours.Path());
  auto a = Run(ourStore, sizes);
  Peer peerStore(peer.Path() + "/items.db", "FULL");
  auto b = Run(peerStore, sizes);
  double normalDurable = 0;
  {
    Peer normal(peer.Path() + "/normal.db", "NORMAL");
    bench::Stopwatch clock;
    for (int i = 0; i < sizes.durable; ++i) normal.Insert(i);
    normalDurable = sizes.durable / clock.Seconds();
  }
  using bench::Better;
  bench::ReportComparison("durable single-record inserts", a.durable, "sqlite", b.durable, "rows/s", Better::kHigher);
  bench::ReportPeerFigure("single-record inserts, not durable", "sqlite-synchronous-normal", normalDurable, "rows/s");
  bench::ReportComparison("inserts in one transaction", a.bulk, "sqlite", b.bulk, "rows/s", Better::kHigher);
  bench::ReportComparison("inserts in one transaction peak memory growth", a.bulkMemoryMb, "sqlite", b.bulkMemoryMb,
                          "MB", Better::kLower);
  bench::ReportComparison("random lookups by integer key", a.lookups, "sqlite", b.lookups, "ops/s", Better::kHigher);
  bench::ReportComparison("full scan in index order", a.scan, "sqlite", b.scan, "rows/s", Better::kHigher);
  bench::ReportComparison("delete 10% by key", a.deletes, "sqlite", b.deletes, "rows/s", Better::kHigher);
  return 0;
}
