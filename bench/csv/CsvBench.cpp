// Records in and out as CSV: importing a file of inventory records and exporting them again, in the
// same run and from the same file on both sides.
//
// Ours: transfer::InventoryImport into a new inventory (text, memo and drop-down columns word
//   indexed, the index updated in batches), all in one transaction committed and flushed before it
//   returns, default MaxRAM (10 MB); then transfer::InventoryExport writes every record out.
// SQLite: what its shell's .import does with the file, at its best: one prepared INSERT per row
//   into a table with ID INTEGER PRIMARY KEY, journal_mode=WAL, synchronous=FULL, cache_size of
//   10 MB (our MaxRAM); then an external-content FTS5 index with detail=none (record-level, as
//   ours is) over the same columns, built from the table with 'rebuild' after the load, in the
//   same transaction. The export steps SELECT * ORDER BY ID through the same CSV writer.
//
//   bench_csv [--quick | --large | --rows N]    10 000, 100 000 (default), 1 000 000 or N rows
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/support/BenchReport.h"
#include "csv/CsvReader.h"
#include "csv/CsvWriter.h"
#include "inventory/DesignPlacement.h"
#include "inventory/ElementKind.h"
#include "inventory/InventoryCatalogue.h"
#include "inventory/InventoryDatabase.h"
#include "platform/ProgramFolder.h"
#include "platform/UserMessages.h"
#include "transfer/InventoryExport.h"
#include "transfer/InventoryImport.h"

namespace {

// The columns of the file, and which of them a word index covers (text, memo, drop-down).
struct Column {
  int kind;
  const char* name;
  int length;
};
const Column kColumns[] = {
    {inventory::ekText, "Serial No", 20},         {inventory::ekText, "Name", 40},     {inventory::ekMoney, "Price", 9},
    {inventory::ekQuantity, "Count", 6},          {inventory::ekDate, "Bought On", 0}, {inventory::ekMemo, "Notes", 0},
    {inventory::ekDropDownEmpty, "Category", 20},
};

class Words {
 public:
  Words() {
    std::mt19937 random(2);
    for (int i = 0; i < 20000; ++i) {
      std::string word;
      const int length = std::uniform_int_distribution<int>(2, 10)(random);
      for (int k = 0; k < length; ++k) word += char('a' + std::uniform_int_distribution<int>(0, 25)(random));
      words_.push_back(word);
      weights_.push_back(1.0 / (i + 1));
    }
    pick_ = std::discrete_distribution<int>(weights_.begin(), weights_.end());
  }
  std::string Text(int count, std::mt19937& random) {
    std::string text;
    for (int i = 0; i < count; ++i) text += (i ? " " : "") + words_[static_cast<size_t>(pick_(random))];
    return text;
  }

 private:
  std::vector<std::string> words_;
  std::vector<double> weights_;
  std::discrete_distribution<int> pick_;
};

// A file as a spreadsheet would give it: a header, then one record a row.
void WriteRecords(const std::string& path, int rows) {
  std::ofstream out(path, std::ios::binary);
  csv::CsvWriter writer(out);
  std::vector<std::string> cells{"ID"};
  for (const Column& column : kColumns) cells.push_back(column.name);
  writer.WriteRow(cells);
  Words words;
  std::mt19937 random(4);
  char text[32];
  for (int row = 1; row <= rows; ++row) {
    std::snprintf(text, sizeof text, "%d.%02d", int(random() % 5000), int(random() % 100));
    const std::string price = text;
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", 1950 + int(random() % 70), 1 + int(random() % 12),
                  1 + int(random() % 28));
    cells = {std::to_string(row),
             "SN-" + std::to_string(100000 + row),
             words.Text(std::uniform_int_distribution<int>(1, 4)(random), random).substr(0, 40),
             price,
             std::to_string(random() % 1000),
             text,
             words.Text(std::uniform_int_distribution<int>(10, 60)(random), random),
             "Category " + std::to_string(random() % 40)};
    writer.WriteRow(cells);
  }
  writer.Flush();
}

class QuietMessages : public platform::UserMessages {
 public:
  void ShowMessage(const std::string& text) override { std::fprintf(stderr, "%s\n", text.c_str()); }
  bool AskYesNo(const std::string&, const std::string&) override { return true; }
};

inventory::DesignModel Design() {
  inventory::DesignModel design;
  inventory::DesignPlacement::StartBlankDesign(design);
  int y = 8;
  for (const Column& column : kColumns) {
    const int element = inventory::DesignPlacement::PlaceElement(design, column.kind, 8, y, 2024);
    inventory::DesignPlacement::NameElement(design, element, column.name);
    if (column.length > 0) design.Item(element).length = column.length;
    y += 100;
  }
  inventory::DesignPlacement::PlaceButtons(design, 600, y + 66);
  return design;
}

struct Timings {
  double importSeconds = 0;
  double exportSeconds = 0;
};

Timings Ours(const std::string& scratch, const std::string& file, int rows) {
  const std::string root = scratch + "/ours";
  platform::ProgramFolder::EnsureLayout(root, nullptr);
  inventory::InventoryDatabase data(root);
  QuietMessages messages;
  inventory::InventoryCatalogue catalogue(data, messages);
  if (catalogue.SaveDesignAsInventory("Bench", Design()) != inventory::SaveOutcome::Saved)
    throw std::runtime_error("the inventory cannot be made");
  const std::string folder = catalogue.InventoryFolderOf("Bench");
  if (!data.ConnectInventoryFolder(folder)) throw std::runtime_error("the inventory cannot be connected");
  Timings timings;
  bench::Stopwatch watch;
  const transfer::ImportSummary summary = transfer::InventoryImport(data, folder, messages).Run(file, {});
  timings.importSeconds = watch.Seconds();
  if (summary.records != rows) throw std::runtime_error("not every row was imported");
  watch.Restart();
  std::ofstream out(scratch + "/ours-export.csv", std::ios::binary);
  if (transfer::InventoryExport(data, messages).Write(out, ',') != rows) throw std::runtime_error("short export");
  out.close();
  timings.exportSeconds = watch.Seconds();
  return timings;
}

void Exec(sqlite3* db, const char* sql) {
  char* error = nullptr;
  if (sqlite3_exec(db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
    std::string text = error ? error : "unknown";
    sqlite3_free(error);
    throw std::runtime_error(text);
  }
}

// What the shell's .import does: read the CSV, insert each row with a prepared statement; then the
// word index is built from the table in one pass, all in one transaction.
Timings Peer(const std::string& scratch, const std::string& file, int rows) {
  sqlite3* db = nullptr;
  if (sqlite3_open((scratch + "/peer.db").c_str(), &db) != SQLITE_OK) throw std::runtime_error("sqlite cannot open");
  Exec(db, "PRAGMA journal_mode=WAL");
  Exec(db, "PRAGMA synchronous=FULL");
  Exec(db, "PRAGMA cache_size=-10240");  // in KiB: our MaxRAM
  Exec(db,
       "CREATE TABLE inventory(ID INTEGER PRIMARY KEY, SerialNo TEXT, Name TEXT, Price NUMERIC, Count INTEGER, "
       "BoughtOn TEXT, Notes TEXT, Category TEXT)");
  Exec(db,
       "CREATE VIRTUAL TABLE words USING fts5(SerialNo, Name, Notes, Category, content='inventory', "
       "content_rowid='ID', detail=none)");
  Timings timings;
  bench::Stopwatch watch;
  {
    std::ifstream in(file, std::ios::binary);
    csv::CsvReader reader(in);
    std::vector<std::string> cells;
    reader.ReadRow(cells);  // the header
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO inventory VALUES (?, ?, ?, ?, ?, ?, ?, ?)", -1, &insert, nullptr);
    Exec(db, "BEGIN");
    while (reader.ReadRow(cells)) {
      for (size_t i = 0; i < cells.size(); ++i)
        sqlite3_bind_text(insert, int(i + 1), cells[i].data(), int(cells[i].size()), SQLITE_STATIC);
      if (sqlite3_step(insert) != SQLITE_DONE) throw std::runtime_error(sqlite3_errmsg(db));
      sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    Exec(db, "INSERT INTO words(words) VALUES('rebuild')");
    Exec(db, "COMMIT");
  }
  timings.importSeconds = watch.Seconds();
  watch.Restart();
  {
    std::ofstream out(scratch + "/peer-export.csv", std::ios::binary);
    csv::CsvWriter writer(out);
    sqlite3_stmt* select = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM inventory ORDER BY ID", -1, &select, nullptr);
    std::vector<std::string> cells{"ID"};
    for (const Column& column : kColumns) cells.push_back(column.name);
    writer.WriteRow(cells);
    int written = 0;
    while (sqlite3_step(select) == SQLITE_ROW) {
      for (int i = 0; i < 8; ++i) {
        const unsigned char* text = sqlite3_column_text(select, i);
        cells[size_t(i)] = text ? reinterpret_cast<const char*>(text) : "";
      }
      writer.WriteRow(cells);
      ++written;
    }
    sqlite3_finalize(select);
    writer.Flush();
    if (written != rows) throw std::runtime_error("short peer export");
  }
  timings.exportSeconds = watch.Seconds();
  sqlite3_close(db);
  return timings;
}

}  // namespace

int main(int argc, char** argv) {
  const bench::BenchOptions options = bench::ParseOptions(argc, argv);
  int rows = options.quick ? 10000 : 100000;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--large") == 0) rows = 1000000;
    if (std::strcmp(argv[i], "--rows") == 0 && i + 1 < argc) rows = std::atoi(argv[++i]);
  }
  if (rows < 1) rows = 1;
  try {
    bench::ScratchFolder scratch("csv");
    const std::string file = scratch.Path() + "/records.csv";
    WriteRecords(file, rows);
    const Timings peer = Peer(scratch.Path(), file, rows);
    const Timings ours = Ours(scratch.Path(), file, rows);
    const std::string size = " (" + std::to_string(rows) + " rows)";
    bench::ReportComparison("import" + size, rows / ours.importSeconds, "sqlite-import+fts5-detail-none",
                            rows / peer.importSeconds, "rows/s", bench::Better::kHigher);
    bench::ReportComparison("export" + size, rows / ours.exportSeconds, "sqlite-select", rows / peer.exportSeconds,
                            "rows/s", bench::Better::kHigher);
    bench::ReportFigure("peak memory" + size, double(bench::PeakMemoryKb()) / 1024.0, "MiB");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "bench_csv: %s\n", e.what());
    return 1;
  }
  return 0;
}
