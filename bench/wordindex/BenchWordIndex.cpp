// The word index: record-set compression both ways, word cutting, and a make and searches over
// generated inventory records, side by side with SQLite FTS5 over the same records.
//
// What each side does:
//  - ours: the inventory table loaded through the engine, then the program's make (InventoryWordIndex,
//    its settings: 1 MB word cache, rows committed 2 000 at a time, every commit flushed); a query
//    runs the program's folded search (TrbSearch with the word map) and lists the matching record
//    IDs into a vector.
//  - fts5 (Fts5Index.h): the records in a table with INTEGER PRIMARY KEY, the index built from it
//    after the load in one transaction, contentless with detail=none; WAL, synchronous=FULL,
//    cache_size 10 MB, statements prepared once; a query is SELECT rowid ... MATCH ? ORDER BY
//    rowid read into a vector. Both lists must be equal.
//  - warm: the same query repeated on open indexes; cold: both sides closed, their files dropped
//    from the system's cache (fdatasync, posix_fadvise DONTNEED), opened afresh (ours: tables,
//    index description and word map; fts5: connection and statements, a figure of its own), then
//    the first query.
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "IndexAndSearch.h"
#include "InventoryText.h"
#include "bench/support/BenchReport.h"
#include "wordindex/BlockCompression.h"
#include "wordindex/TrbEngine.h"
#include "wordindex/TrbWordsDataSetLink.h"

namespace {

// Record sets of 100 000 records in the shapes a real index holds: rare, common and frequent
// words, and words that run through whole ranges of records.
std::vector<rb::TtaBits> RecordSets(int count, std::mt19937& random) {
  constexpr int kMax = 99999;
  std::vector<rb::TtaBits> sets;
  for (int i = 0; i < count; ++i) {
    rb::TtaBits bits(kMax);
    const double density[] = {0.00005, 0.001, 0.02, 0.3};
    if (i % 5 == 4) {
      const int from = std::uniform_int_distribution<int>(0, kMax / 2)(random);
      for (int n = from; n < from + 20000; ++n) bits.Set(n);
    } else {
      std::bernoulli_distribution on(density[i % 4]);
      for (int n = 0; n <= kMax; ++n)
        if (on(random)) bits.Set(n);
    }
    sets.push_back(std::move(bits));
  }
  return sets;
}

void BenchCompression(bool quick) {
  std::mt19937 random(1);
  const std::vector<rb::TtaBits> sets = RecordSets(quick ? 200 : 1000, random);
  std::vector<std::vector<uint8_t>> blocks(sets.size());
  const int rounds = quick ? 3 : 10;
  double bitmapBytes = 0;
  bench::Stopwatch watch;
  for (int round = 0; round < rounds; ++round)
    for (size_t i = 0; i < sets.size(); ++i) {
      blocks[i].resize(sets[i].ByteCount() + 24);
      blocks[i].resize(static_cast<size_t>(rb::CompressBitSet(sets[i], 0, blocks[i].data())));
      bitmapBytes += static_cast<double>(sets[i].ByteCount());
    }
  bench::ReportFigure("record set compress", bitmapBytes / watch.Seconds() / 1e6, "MB/s");
  double stored = 0;
  for (const auto& block : blocks) stored += static_cast<double>(block.size());
  bench::ReportFigure("record set compressed size", 100.0 * stored / (bitmapBytes / rounds), "% of bitmap");

  rb::TtaBits target(99999);
  watch.Restart();
  for (int round = 0; round < rounds; ++round)
    for (const auto& block : blocks) rb::DecompressBlock(target, block.data(), block.size());
  bench::ReportFigure("record set decompress", bitmapBytes / watch.Seconds() / 1e6, "MB/s");
}

class CountingEngine : public rb::TrbEngine {
 public:
  long words = 0;
  void HandleWord(const std::string&) override { ++words; }
  void WriteProperties() override {}
};

void BenchCutting(bool quick, benchtext::WordSource& source) {
  std::mt19937 random(3);
  std::vector<std::string> texts;
  double bytes = 0;
  for (int i = 0; i < (quick ? 2000 : 20000); ++i) {
    texts.push_back(source.Text(std::uniform_int_distribution<int>(20, 200)(random), random));
    bytes += static_cast<double>(texts.back().size());
  }
  CountingEngine engine;
  rb::TrbWordsDataSetLink words(true);
  engine.SetWordsLink(&words);
  bench::Stopwatch watch;
  for (const std::string& text : texts) engine.ProcessString(text);
  const double seconds = watch.Seconds();
  bench::ReportFigure("word cutting", bytes / seconds / 1e6, "MB/s");
  bench::ReportFigure("word cutting words", static_cast<double>(engine.words) / seconds, "words/s");
}

}  // namespace

int main(int argc, char** argv) {
  const bench::BenchOptions options = bench::ParseOptions(argc, argv);
  BenchCompression(options.quick);
  benchtext::WordSource source(20000);
  BenchCutting(options.quick, source);
  BenchIndexAndSearch(options, source);
  return 0;
}
