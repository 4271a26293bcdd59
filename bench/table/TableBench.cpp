// Table file speed: inserts, key lookups and full index scans over an integer and a string index.
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bench/support/BenchReport.h"
#include "engine/common/FileAccess.h"
#include "engine/table/BufferManager.h"
#include "engine/table/TableFile.h"

namespace {

using namespace ff;

// Large transactions, as an import would use; the random string index makes every commit touch
// most of its leaves, so small transactions measure the disk rather than the table code.
constexpr int kRowsPerTransaction = 20000;

// The name depends on the id alone, so a lookup can rebuild the key of any row: id 1 gives
// "item-9e3779b1-1". The multiplier is odd, so different ids get different hashes and no two names
// are equal.
std::string NameOf(uint32_t id) {
  // Scattered, so the string index is filled in no particular order.
  uint32_t h = id * 2654435761u;
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "item-%08x-%u", h, id % 97);
  return buffer;
}

// The order here is relied on elsewhere: FillRecord sets the fields by number from 0, while the
// lookups and scans call ByID index 1 and ByName index 2.
TffDataDictionary Dictionary() {
  TffDataDictionary d(8192);
  d.AddField("ID", "", fftInt32, 0, 0, true);
  d.AddField("Name", "", fftNullAnsiStr, 30, 0, false);
  d.AddField("Price", "", fftCurrency, 0, 4, false);
  d.AddField("Added", "", fftDateTime, 0, 0, false);
  d.AddIndex("ByID", "", 0, 1, {0}, {}, false, true, false);
  d.AddIndex("ByName", "", 0, 1, {1}, {}, true, true, true);
  return d;
}

// Builds row i in buffers the caller reuses; record must hold a whole record and name the whole of
// field 1. IDs start at 1, so row 0 gets ID 1.
void FillRecord(const TffDataDictionary& d, int i, std::vector<uint8_t>& record, std::vector<uint8_t>& name) {
  d.InitRecord(record.data());
  int32_t id = i + 1;
  d.SetRecordField(0, record.data(), reinterpret_cast<uint8_t*>(&id));
  std::string text = NameOf(uint32_t(id));
  // Names differ in length and are copied without a terminator, so old bytes must go first: after
  // id 96, ending in "-96", id 97 ends in "-0" and would otherwise read "-06".
  std::memset(name.data(), 0, name.size());
  std::memcpy(name.data(), text.data(), text.size());
  d.SetRecordField(1, record.data(), name.data());
  int64_t price = int64_t(i % 10000) * 100;
  d.SetRecordField(2, record.data(), reinterpret_cast<uint8_t*>(&price));
  double added = 738000.0 + i / 1000.0;
  d.SetRecordField(3, record.data(), reinterpret_cast<uint8_t*>(&added));
}

// What the program does when a user saves a record: one transaction, committed to disk, per row.
void RunSingleRowTransactions(int rows, const std::string& folder) {
  std::string path = folder + "/Single.FF2";
  BufferManager buffers;
  std::unique_ptr<TableFile> table;
  {
    // Creating the table has a transaction of its own, committed and gone before the first row's
    // begins and before the watch starts.
    auto tx = buffers.StartTransaction(1);
    table = TableFile::Create(PosixFiles(), buffers, path, Dictionary(), *tx);
    buffers.Commit(*tx);
  }
  const TffDataDictionary& d = table->Dictionary();
  std::vector<uint8_t> record(size_t(d.GetRecordLength()));
  std::vector<uint8_t> name(size_t(d.GetFieldLength(1)));
  bench::Stopwatch watch;
  for (int i = 0; i < rows; ++i) {
    // Starting and committing inside the loop makes the figure include the full cost of a commit
    // for each row.
    auto tx = table->StartTransaction();
    FillRecord(d, i, record, name);
    table->AddRecord(*tx, record.data());
    buffers.Commit(*tx);
  }
  bench::ReportFigure("inserts, one durable transaction each", rows / watch.Seconds(), "rows/s");
}

// Times one table size from filling to scanning. The row count must be above 0, as ids are drawn
// modulo it, and it is part of the file name, so different sizes can share a folder.
void Run(int rows, const std::string& folder) {
  std::string path = folder + "/Bench" + std::to_string(rows) + ".FF2";
  std::string label = " (" + std::to_string(rows) + " rows)";
  BufferManager buffers;
  TffDataDictionary dictionary = Dictionary();
  std::unique_ptr<TableFile> table;
  {
    auto tx = buffers.StartTransaction(1);
    table = TableFile::Create(PosixFiles(), buffers, path, dictionary, *tx);
    buffers.Commit(*tx);
  }
  const TffDataDictionary& d = table->Dictionary();
  std::vector<uint8_t> record(size_t(d.GetRecordLength()));
  std::vector<uint8_t> name(size_t(d.GetFieldLength(1)));

  bench::Stopwatch watch;
  std::unique_ptr<Transaction> tx;
  for (int i = 0; i < rows; ++i) {
    // An empty tx means the last batch was committed, so the next row opens a new one.
    if (!tx) tx = table->StartTransaction();
    FillRecord(d, i, record, name);
    table->AddRecord(*tx, record.data());
    // The second test commits a last batch that is not full: 50000 rows would be committed after
    // 20000, 40000 and 50000. When both tests hold at once there is still one commit.
    if ((i + 1) % kRowsPerTransaction == 0 || i + 1 == rows) {
      buffers.Commit(*tx);
      tx.reset();
    }
  }
  bench::ReportFigure("inserts, " + std::to_string(kRowsPerTransaction) + " per transaction" + label,
                      rows / watch.Seconds(), "rows/s");

  // The fixed seed makes every run look up the same sequence of ids for a given row count.
  std::mt19937 random(5);
  // A million rows still get 200000 lookups, while 20000 rows get 20000, drawn at random, so some
  // ids repeat and others are left out.
  int lookups = std::min(rows, 200000);
  std::vector<uint8_t> key(TffDataDictionary::kMaxKeyLength);
  IndexPosition position;
  watch.Restart();
  int found = 0;
  for (int i = 0; i < lookups; ++i) {
    // Gives 1 to rows, exactly the IDs that were inserted, so every lookup ought to succeed.
    int32_t id = int32_t(random() % uint32_t(rows)) + 1;
    std::memcpy(key.data(), &id, 4);
    key[4] = 0;
    if (table->Seek(nullptr, 1, key.data(), 0, 0, position)) {
      // Reading the record too makes the figure cover fetching the row, not just finding its key.
      table->ReadRecord(nullptr, position.ref, record.data());
      ++found;
    }
  }
  bench::ReportFigure("integer key lookups" + label, lookups / watch.Seconds(), "lookups/s");
  watch.Restart();
  for (int i = 0; i < lookups; ++i) {
    std::string text = NameOf(uint32_t(random() % uint32_t(rows)) + 1);
    // The buffer still holds the previous key, and a shorter name would keep its tail, so the full
    // key length is cleared each time.
    std::memset(key.data(), 0, size_t(d.GetIndexKeyLength(2)));
    std::memcpy(key.data(), text.data(), text.size());
    if (table->Seek(nullptr, 2, key.data(), 0, 0, position)) {
      table->ReadRecord(nullptr, position.ref, record.data());
      ++found;
    }
  }
  bench::ReportFigure("string key lookups" + label, lookups / watch.Seconds(), "lookups/s");
  // The count runs on through both loops, so 20000 lookups of each kind must find 40000. A miss is
  // reported on the error output but does not change the exit status.
  if (found != 2 * lookups) std::fprintf(stderr, "lookups missed %d keys\n", 2 * lookups - found);

  for (int32_t index : {1, 2}) {
    watch.Restart();
    int64_t scanned = 0;
    // Index 1 follows the IDs, which were given out in insertion order, while index 2 follows the
    // scattered names, so its record reads jump about among the rows.
    for (bool more = table->First(nullptr, index, position); more; more = table->Next(nullptr, index, position)) {
      table->ReadRecord(nullptr, position.ref, record.data());
      ++scanned;
    }
    bench::ReportFigure(std::string(index == 1 ? "integer" : "string") + " index scan" + label,
                        scanned / watch.Seconds(), "rows/s");
  }
  auto handle = PosixFiles().Open(path, OpenMode::kReadOnly);
  // The whole file is divided by the row count, so whatever it holds besides the records is
  // included.
  bench::ReportFigure("file size per record" + label, double(handle->Size()) / rows, "bytes");
}

}  // namespace

// Each size fills a fresh table in one scratch folder, which is removed when main returns. Peak
// memory is reported last so that it takes in the largest table.
int main(int argc, char** argv) {
  bench::BenchOptions options = bench::ParseOptions(argc, argv);
  bench::ScratchFolder folder("table");
  std::vector<int> sizes = options.quick ? std::vector<int>{20000, 100000} : std::vector<int>{100000, 1000000};
  RunSingleRowTransactions(options.quick ? 300 : 2000, folder.Path());
  for (int rows : sizes) Run(rows, folder.Path());
  bench::ReportFigure("peak memory", double(bench::PeakMemoryKb()), "KB");
  return 0;
}
