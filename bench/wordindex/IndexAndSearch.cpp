#include "IndexAndSearch.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "Fts5Index.h"
#include "InventoryFolder.h"
#include "Latency.h"
#include "bench/support/BenchReport.h"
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
    if (platform::AnsiUpper(name).rfind(platform::AnsiUpper(table) + ".", 0) == 0) size += FileSizeKb(entry.path());
  }
  return size;
}

struct Query {
  std::string figure;
  std::string ours;  // in our search language
  std::string fts5;  // the same question in FTS5's
};

}  // namespace

void BenchIndexAndSearch(const bench::BenchOptions& options, benchtext::WordSource& source) {
  const int count = options.quick ? 5000 : options.large ? 1000000 : 100000;
  const bool maker = options.large;
  bench::ScratchFolder folder("wordindex");
  InventoryFolder ours(folder.Path());
  {
    benchtext::RecordStream records(count, source, maker);
    bench::ReportFigure("inventory load", count / ours.Load(records, maker), "records/s");
  }
  std::vector<std::string> fields = {"Name", "Description"};
  if (maker) fields.push_back("Maker");

  int64_t peak = 0;
  ours.index.rbMakeTextFFLink1.AfterProcess = [&](rb::TrbTextDataSetLink&) {
    peak = std::max(peak, ours.index.rbCache1.PeakMemory());
  };
  bench::PeakGrowth ourGrowth;
  benchtext::BuildWatch watch;
  ours.index.Make(fields);
  benchtext::BuildTime ourBuild;
  watch.AddTo(ourBuild);
  const int64_t ourMemoryKb = ourGrowth.Kb();
  peak = std::max(peak, ours.index.rbCache1.PeakMemory());

  const std::string ftsPath = folder.Path() + "/fts5.db";
  benchtext::Fts5Index peer(ftsPath, maker);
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
  const int rounds = options.quick ? 30 : options.large ? 50 : 200;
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
