#include "IndexAndSearch.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Fts5Index.h"
#include "bench/support/BenchReport.h"
#include "engine/client/LocalEngineDatabase.h"
#include "platform/Win1252.h"
#include "wordindex/ff/InventoryWordIndex.h"

namespace {

using benchtext::InventoryRecord;

// One inventory folder with the program's table objects and word index components.
struct InventoryFolder : ff::LocalEngineDatabase {
  explicit InventoryFolder(const std::string& folder) : ff::LocalEngineDatabase("Bench", folder) {
    for (ff::TffTable* table : {static_cast<ff::TffTable*>(&inventory), &words, &match}) Attach(*table);
    inventory.SetTableName("Inventory");
    words.SetTableName("Words");
    match.SetTableName("Match");
  }

  void Load(const std::vector<InventoryRecord>& records) {
    inventory.FieldDefs() = {{"ID", ff::ftAutoInc, 0, false, 0},
                             {"Name", ff::ftString, 60, false, 0},
                             {"Description", ff::ftMemo, 0, false, 0}};
    inventory.IndexDefs() = {{"ByID", "ID", ff::ixUnique}};
    inventory.CreateTable();
    inventory.Open();
    inventory.SetUpdatesEnabled(false);
    constexpr size_t kPerTransaction = 1000;
    for (size_t i = 0; i < records.size(); ++i) {
      if (i % kPerTransaction == 0) database.StartTransaction();
      inventory.Append();
      inventory.FieldByName("Name").SetAsString(records[i].name);
      inventory.FieldByName("Description").SetAsString(records[i].description);
      inventory.Post();
      if (i % kPerTransaction == kPerTransaction - 1 || i + 1 == records.size()) database.Commit();
    }
    inventory.SetUpdatesEnabled(true);
  }

  rb::TrbffTable inventory;
  ff::TffTable words;
  ff::TffTable match;
  rb::InventoryWordIndex index{database, inventory, words, match};
};

double FileSizeKb(const std::string& path) { return static_cast<double>(std::filesystem::file_size(path)) / 1024; }

double TableSizeKb(const std::string& folder, const std::string& table) {
  double size = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (platform::AnsiUpper(name).rfind(platform::AnsiUpper(table) + ".", 0) == 0) size += FileSizeKb(entry.path());
  }
  return size;
}

struct Latency {
  double median;
  double p99;
};

// Runs a query repeatedly and keeps its latencies in microseconds.
Latency Measure(int rounds, const std::function<void()>& query) {
  std::vector<double> times;
  for (int i = 0; i < rounds; ++i) {
    bench::Stopwatch watch;
    query();
    times.push_back(watch.Seconds() * 1e6);
  }
  std::sort(times.begin(), times.end());
  return {times[times.size() / 2], times[std::min(times.size() - 1, times.size() * 99 / 100)]};
}

struct Query {
  std::string figure;
  std::string ours;  // in our search language
  std::string fts5;  // the same question in FTS5's
};

}  // namespace

void BenchIndexAndSearch(bool quick, benchtext::WordSource& source) {
  const int count = quick ? 5000 : 100000;
  const std::vector<InventoryRecord> records = benchtext::MakeRecords(count, source);
  bench::ScratchFolder folder("wordindex");
  InventoryFolder ours(folder.Path());
  bench::Stopwatch watch;
  ours.Load(records);
  bench::ReportFigure("inventory load", count / watch.Seconds(), "records/s");

  int64_t peak = 0;
  ours.index.rbMakeTextFFLink1.AfterProcess = [&](rb::TrbTextDataSetLink&) {
    peak = std::max(peak, ours.index.rbCache1.PeakMemory());
  };
  watch.Restart();
  ours.index.Make({"Name", "Description"});
  const double ourBuild = watch.Seconds();
  peak = std::max(peak, ours.index.rbCache1.PeakMemory());

  const std::string ftsPath = folder.Path() + "/fts5.db";
  benchtext::Fts5Index peer(ftsPath);
  watch.Restart();
  peer.Build(records);
  const double peerBuild = watch.Seconds();

  bench::ReportComparison("index build", count / ourBuild, "fts5", count / peerBuild, "records/s", bench::Better::kHigher);
  bench::ReportComparison("index size", TableSizeKb(folder.Path(), "Words"), "fts5", FileSizeKb(ftsPath), "KB",
                          bench::Better::kLower);
  bench::ReportFigure("make cache peak memory", static_cast<double>(peak) / 1024, "KB");
  bench::ReportFigure("make words written", ours.index.rbMakeWordsFFLink1.RowsInserted(), "rows");

  const std::string prefix = source.Word(3).substr(0, 2);
  const std::vector<Query> queries = {
      {"common word", source.Word(0), source.Word(0)},
      {"two words", source.Word(1) + " " + source.Word(5), source.Word(1) + " " + source.Word(5)},
      {"prefix wildcard", prefix + "*", prefix + "*"},
      {"rare word", source.Word(15000), source.Word(15000)},
      {"missing word", "zzqxjv", "zzqxjv"},
  };
  const int rounds = quick ? 30 : 200;
  rb::TrbSearch& search = ours.index.rbSearch1;
  for (const Query& query : queries) {
    int ourCount = 0;
    const Latency ourTime = Measure(rounds, [&] {
      search.SetSearchFor(query.ours);
      search.Execute();
      ourCount = search.GetMatchCount();
    });
    int peerCount = 0;
    const Latency peerTime = Measure(rounds, [&] { peerCount = static_cast<int>(peer.Match(query.fts5).size()); });
    bench::ReportComparison("query " + query.figure + " median", ourTime.median, "fts5", peerTime.median, "us",
                            bench::Better::kLower);
    bench::ReportComparison("query " + query.figure + " p99", ourTime.p99, "fts5", peerTime.p99, "us",
                            bench::Better::kLower);
    // Both languages mean the same here, so the counts must agree (ratio 1.00).
    bench::ReportComparison("query " + query.figure + " matches", ourCount, "fts5", peerCount, "records",
                            bench::Better::kHigher);
  }
}
