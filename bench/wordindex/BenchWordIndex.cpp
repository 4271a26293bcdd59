// Throughput of the word index core: record-set compression both ways, word cutting, and a make
// of generated inventory records over in-memory tables.
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "bench/support/BenchReport.h"
#include "tests/wordindex/FakeTables.h"
#include "wordindex/BlockCompression.h"
#include "wordindex/TrbCache.h"
#include "wordindex/TrbMake.h"
#include "wordindex/TrbTextDataSetLink.h"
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

// A vocabulary with a Zipf-like spread: a few words are everywhere, most are rare.
class WordSource {
 public:
  explicit WordSource(int vocabulary) {
    std::mt19937 random(2);
    for (int i = 0; i < vocabulary; ++i) {
      std::string word;
      const int length = std::uniform_int_distribution<int>(2, 11)(random);
      for (int k = 0; k < length; ++k) word += static_cast<char>('a' + std::uniform_int_distribution<int>(0, 25)(random));
      words_.push_back(word);
      weights_.push_back(1.0 / (i + 1));
    }
    pick_ = std::discrete_distribution<int>(weights_.begin(), weights_.end());
  }
  std::string Text(int count, std::mt19937& random) {
    std::string text;
    for (int i = 0; i < count; ++i) {
      text += words_[pick_(random)];
      text += i % 9 == 8 ? ". " : " ";
    }
    return text;
  }

 private:
  std::vector<std::string> words_;
  std::vector<double> weights_;
  std::discrete_distribution<int> pick_;
};

class CountingEngine : public rb::TrbEngine {
 public:
  long words = 0;
  void HandleWord(const std::string&) override { ++words; }
  void WriteProperties() override {}
};

void BenchCutting(bool quick, WordSource& source) {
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

void BenchMake(bool quick, WordSource& source) {
  const int records = quick ? 5000 : 100000;
  std::mt19937 random(4);
  rbtest::FakeTextTable inventory({{"ID", rb::TextFieldKind::tfValue},
                                   {"Name", rb::TextFieldKind::tfString},
                                   {"Description", rb::TextFieldKind::tfMemo}},
                                  "ID");
  for (int id = 1; id <= records; ++id)
    inventory.AddRow({{"ID", std::to_string(id)},
                      {"Name", source.Text(std::uniform_int_distribution<int>(1, 4)(random), random)},
                      {"Description", source.Text(std::uniform_int_distribution<int>(20, 200)(random), random)}});
  rbtest::FakeWordsTable table;
  rb::TrbTextDataSetLink text;
  text.SetDataSet(&inventory);
  text.SetFieldNames({"Name", "Description"});
  text.SetIndexFieldName("ID");
  rb::TrbWordsDataSetLink words(true);
  words.SetDataSet(&table);
  rb::TrbCache cache;
  cache.SetMemoryLimit(1000);
  rb::TrbMake make;
  make.SetCache(&cache);
  make.SetTextLink(&text);
  make.SetWordsLink(&words);
  int64_t peak = 0;
  text.AfterProcess = [&](rb::TrbTextDataSetLink&) { peak = std::max(peak, cache.PeakMemory()); };
  make.OnStateChange = [&](rb::TrbEngine&, rb::TEngineStates) { peak = std::max(peak, cache.PeakMemory()); };

  bench::Stopwatch watch;
  make.Execute();
  const double seconds = watch.Seconds();
  double stored = 0;
  for (const auto& row : table.rows) stored += static_cast<double>(rbtest::FakeWordsTable::BytesOf(row, "rbBlob").size());
  bench::ReportFigure("make", records / seconds, "records/s");
  bench::ReportFigure("make words written", static_cast<double>(table.rows.size() - 1), "rows");
  bench::ReportFigure("make stored record sets", stored / 1024, "KB");
  bench::ReportFigure("make cache peak memory", static_cast<double>(peak) / 1024, "KB");
}

}  // namespace

int main(int argc, char** argv) {
  const bench::BenchOptions options = bench::ParseOptions(argc, argv);
  BenchCompression(options.quick);
  WordSource source(20000);
  BenchCutting(options.quick, source);
  BenchMake(options.quick, source);
  return 0;
}
