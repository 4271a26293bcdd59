/*
 * Loads one generated inventory, builds our word index and the FTS5 peer from the same records,
 * compares the two builds, then times the same queries on both, cold and warm. BenchIndexAndSearch
 * drives it, with small helpers to measure files, reopen our index and fetch IDs. The peer's
 * stream gets the same arguments as ours and so yields the same text, which lets the ID lists be
 * compared directly. The cold rounds destroy and remake our folder object, and the warm rounds use
 * the one the last cold round left open.
 */
#include "IndexAndSearch.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Fts5Index.h"
#include "InventoryFolder.h"
#include "Latency.h"
#include "bench/support/BenchReport.h"
#include "bench/support/FileCache.h"
#include "platform/Win1252.h"

namespace {

using benchtext::InventoryFolder;
using benchtext::Latency;
using benchtext::Measure;

double FileSizeKb(const std::string& path) { return static_cast<double>(std::filesystem::file_size(path)) / 1024; }

double TableSizeKb(const std::string& folder, const std::string& table) {
  double size = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    // A name counts when it starts with the table's name and a dot, whatever its case: for Words,
    // words.dat would match and Words2.dat would not. A table spread over several files is thus
    // summed whole.
    if (platform::AnsiUpper(name).rfind(platform::AnsiUpper(table) + ".", 0) == 0) size += FileSizeKb(entry.path());
  }
  return size;
}

// Both texts must select the same records, since the bench compares the ID lists and ends the run
// when they differ.
struct Query {
  std::string figure;
  std::string ours;  // in our search language
  std::string fts5;  // the same question in FTS5's
};

// Opens the made index afresh, as a new process does: the tables and the index's description, and
// the word map a folded search needs before its first word.
void OpenIndex(InventoryFolder& folder) {
  folder.inventory.Open();
  folder.index.Reinitialize();
  // The map itself is dropped: it is asked for so that loading it counts as opening time and not
  // as part of the first query.
  folder.index.rbSearch1.WhileReading([&] { folder.index.rbSearch1.LoadedWordMap(); });
}

std::vector<int> OurIds(rb::TrbSearch& search, const std::string& query) {
  search.SetSearchFor(query);
  search.Execute();
  return search.MatchingLocations();  // the record IDs: the index is keyed by ID
}

}  // namespace

void BenchIndexAndSearch(const bench::BenchOptions& options, benchtext::WordSource& source) {
  const int count = options.quick ? 5000 : options.large ? 1000000 : 100000;
  const bool maker = options.large;
  bench::ScratchFolder folder("wordindex");
  const std::string ourFolder = folder.Path() + "/ours";
  const std::string peerFolder = folder.Path() + "/peer";
  std::filesystem::create_directories(ourFolder);
  std::filesystem::create_directories(peerFolder);
  // Held by pointer because the cold rounds destroy it and make a new one on the same files.
  auto ours = std::make_unique<InventoryFolder>(ourFolder);
  {
    benchtext::RecordStream records(count, source, maker);
    bench::ReportFigure("inventory load", count / ours->Load(records, maker), "records/s");
  }
  std::vector<std::string> fields = {"Name", "Description"};
  if (maker) fields.push_back("Maker");

  int64_t peak = 0;
  // Samples the cache while the make runs. The hook refers to peak, a local, so it is taken off
  // again once the make is over.
  ours->index.rbMakeTextFFLink1.AfterProcess = [&](rb::TrbTextDataSetLink&) {
    peak = std::max(peak, ours->index.rbCache1.PeakMemory());
  };
  bench::PeakGrowth ourGrowth;
  benchtext::BuildWatch watch;
  ours->index.Make(fields);
  benchtext::BuildTime ourBuild;
  watch.AddTo(ourBuild);
  const int64_t ourMemoryKb = ourGrowth.Kb();
  peak = std::max(peak, ours->index.rbCache1.PeakMemory());
  ours->index.rbMakeTextFFLink1.AfterProcess = nullptr;

  benchtext::Fts5Index peer(peerFolder, maker);
  bench::PeakGrowth peerGrowth;
  const benchtext::BuildTime peerBuild = [&] {
    benchtext::RecordStream records(count, source, maker);
    return peer.Build(records);
  }();
  const int64_t peerMemoryKb = peerGrowth.Kb();

  bench::ReportComparison("index build", count / ourBuild.seconds, "fts5", count / peerBuild.seconds, "records/s",
                          bench::Better::kHigher);
  bench::ReportComparison("index build seconds", ourBuild.seconds, "fts5", peerBuild.seconds, "s",
                          bench::Better::kLower);
  bench::ReportComparison("index build cpu seconds", ourBuild.cpuSeconds, "fts5", peerBuild.cpuSeconds, "s",
                          bench::Better::kLower);
  bench::ReportComparison("index build peak memory growth", static_cast<double>(ourMemoryKb) / 1024, "fts5",
                          static_cast<double>(peerMemoryKb) / 1024, "MB", bench::Better::kLower);
  // Both sizes leave out the records: ours counts the Words table alone, the peer's its index
  // file.
  bench::ReportComparison("index size", TableSizeKb(ourFolder, "Words"), "fts5", FileSizeKb(peer.IndexPath()), "KB",
                          bench::Better::kLower);
  bench::ReportFigure("make cache peak memory", static_cast<double>(peak) / 1024, "KB");
  bench::ReportFigure("make words written", ours->index.rbMakeWordsFFLink1.RowsInserted(), "rows");

  const std::string prefix = source.Word(3).substr(0, 2);
  // Word i is drawn with weight 1 / (i + 1), so rank 15000 turns up about 15001 times less often
  // than rank 0. The vocabulary needs more than 15000 words, or Word throws.
  const std::vector<Query> queries = {
      {"common word", source.Word(0), source.Word(0)},
      {"two words", source.Word(1) + " " + source.Word(5), source.Word(1) + " " + source.Word(5)},
      {"prefix wildcard", prefix + "*", prefix + "*"},
      {"rare word", source.Word(15000), source.Word(15000)},
      {"missing word", "zzqxjv", "zzqxjv"},
  };

  // Cold: every side closed, its files dropped from the system's cache, opened afresh, then one
  // query. The opening is a figure of its own.
  const int coldRounds = options.quick ? 3 : 5;
  std::vector<std::vector<double>> ourCold(queries.size()), peerCold(queries.size());
  std::vector<double> ourOpen, peerOpen;
  for (int round = 0; round < coldRounds; ++round) {
    for (size_t q = 0; q < queries.size(); ++q) {
      // Released first: the assignment below would otherwise build the new object while the old
      // one still existed on the same folder.
      ours.reset();
      peer.Close();
      bench::DropFolderFromCache(folder.Path());
      ours = std::make_unique<InventoryFolder>(ourFolder);
      ourOpen.push_back(benchtext::TimeOnce([&] { OpenIndex(*ours); }));
      std::vector<int> ourIds, peerIds;
      ourCold[q].push_back(benchtext::TimeOnce([&] { ourIds = OurIds(ours->index.rbSearch1, queries[q].ours); }));
      peerOpen.push_back(benchtext::TimeOnce([&] { peer.Open(); }));
      peerCold[q].push_back(benchtext::TimeOnce([&] { peerIds = peer.Match(queries[q].fts5); }));
      // Order counts too: the peer gives ascending IDs, so ours have to come ascending as well.
      if (ourIds != peerIds) {
        std::fprintf(stderr, "query %s: we found %zu records, the peer %zu\n", queries[q].figure.c_str(), ourIds.size(),
                     peerIds.size());
        std::exit(1);
      }
    }
  }
  // There is one opening per query and round: 25 samples by default, 15 with quick, against 5 or 3
  // for each cold query.
  const Latency ourOpenTime = benchtext::Summarize(ourOpen);
  const Latency peerOpenTime = benchtext::Summarize(peerOpen);
  bench::ReportComparison("index open, cold, median", ourOpenTime.median, "fts5", peerOpenTime.median, "us",
                          bench::Better::kLower);

  // With 200 rounds the p99 is sorted item 198, the second slowest; with 30 or 50 it is the
  // slowest.
  const int rounds = options.quick ? 30 : options.large ? 50 : 200;
  // Taken only now, since the cold rounds replaced the object it belongs to.
  rb::TrbSearch& search = ours->index.rbSearch1;
  for (size_t q = 0; q < queries.size(); ++q) {
    const Query& query = queries[q];
    std::vector<int> ourIds, peerIds;
    const Latency ourTime = Measure(rounds, [&] { ourIds = OurIds(search, query.ours); });
    const Latency peerTime = Measure(rounds, [&] { peerIds = peer.Match(query.fts5); });
    const Latency ourColdTime = benchtext::Summarize(ourCold[q]);
    const Latency peerColdTime = benchtext::Summarize(peerCold[q]);
    bench::ReportComparison("query " + query.figure + " cold median", ourColdTime.median, "fts5", peerColdTime.median,
                            "us", bench::Better::kLower);
    bench::ReportComparison("query " + query.figure + " warm median", ourTime.median, "fts5", peerTime.median, "us",
                            bench::Better::kLower);
    bench::ReportComparison("query " + query.figure + " warm p99", ourTime.p99, "fts5", peerTime.p99, "us",
                            bench::Better::kLower);
    bench::ReportFigure("query " + query.figure + " matches", static_cast<double>(ourIds.size()), "records");
  }
}
