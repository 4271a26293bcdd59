// Word searches over a made index of generated inventory records in the test tables (in memory):
// two-word searches with the record sets read from the table or served from the word cache, and
// wildcard searches. No peer: a plain scan of the records' words only checks the answers (every
// search must find what the scan finds); bench_wordindex compares searches with SQLite FTS5.
#include <algorithm>
#include <cstdio>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "bench/support/BenchReport.h"
#include "platform/Win1252.h"
#include "tests/wordindex/FakeTables.h"
#include "tests/wordindex/SearchFixture.h"
#include "wordindex/TrbCache.h"
#include "wordindex/TrbMake.h"
#include "wordindex/TrbSearch.h"
#include "wordindex/TrbTextDataSetLink.h"
#include "wordindex/TrbWordsDataSetLink.h"

namespace {

// A few words are everywhere, most are rare.
std::vector<std::string> Vocabulary(int count, std::mt19937& random) {
  // Each word takes 3 to 10 letters from A to Z, and every tenth one gets ING on the end, so the
  // search for *ING near the end of main has words to find. The same word can be made twice.
  std::vector<std::string> words;
  for (int i = 0; i < count; ++i) {
    std::string word;
    const int length = std::uniform_int_distribution<int>(3, 10)(random);
    for (int k = 0; k < length; ++k) word += static_cast<char>('A' + std::uniform_int_distribution<int>(0, 25)(random));
    words.push_back(word + (i % 10 == 0 ? "ING" : ""));
  }
  return words;
}

// Fill adds to both members in the same order, so recordWords[0] belongs to the record with ID 1.
struct Corpus {
  rbtest::FakeTextTable inventory{{{"ID", rb::TextFieldKind::tfValue}, {"Description", rb::TextFieldKind::tfMemo}},
                                  "ID"};
  std::vector<std::set<std::string>> recordWords;  // the peer's view of each record
};

void Fill(Corpus& corpus, int records, const std::vector<std::string>& vocabulary, std::mt19937& random) {
  std::vector<double> weights;
  for (size_t i = 0; i < vocabulary.size(); ++i) weights.push_back(1.0 / static_cast<double>(i + 1));
  // The weights need not add up to 1, as the distribution scales them. Four words would weigh 1,
  // 0.5, 0.333 and 0.25, 2.083 together, so the first would be picked about 48% of the time. A
  // word's place in the vocabulary is thus its rank, which the queries in main rely on.
  std::discrete_distribution<int> pick(weights.begin(), weights.end());
  for (int id = 1; id <= records; ++id) {
    std::string text;
    std::set<std::string> words;
    for (int w = std::uniform_int_distribution<int>(10, 60)(random); w > 0; --w) {
      const std::string& word = vocabulary[static_cast<size_t>(pick(random))];
      text += word + " ";
      // The text may repeat a word, but the set keeps it once: the scan counts records, not
      // occurrences.
      words.insert(word);
    }
    corpus.inventory.AddRow({{"ID", std::to_string(id)}, {"Description", text}});
    corpus.recordWords.push_back(std::move(words));
  }
}

// Records holding every query word, found by looking at each record.
int ScanCount(const Corpus& corpus, const std::vector<std::string>& query) {
  // A query word given twice changes nothing, and a query without words would count every record.
  int found = 0;
  for (const std::set<std::string>& words : corpus.recordWords)
    found += std::all_of(query.begin(), query.end(), [&](const std::string& q) { return words.count(q) > 0; });
  return found;
}

// Cuts at blanks and raises to upper case, the case of the words in recordWords. For "AB CD" the
// first end is 2 and the next start 3; there find returns npos, which min turns into 5, the text's
// length. Where two blanks meet, end equals start and no empty word is added.
std::vector<std::string> Split(const std::string& text) {
  std::vector<std::string> words;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = std::min(text.find(' ', start), text.size());
    if (end > start) words.push_back(platform::AnsiUpper(text.substr(start, end - start)));
    start = end + 1;
  }
  return words;
}

}  // namespace

int main(int argc, char** argv) {
  const bench::BenchOptions options = bench::ParseOptions(argc, argv);
  const int records = options.quick ? 3000 : 30000;
  // One generator with a fixed seed serves the vocabulary, the records and the queries in turn, so
  // one more draw anywhere changes all that follows it.
  std::mt19937 random(11);
  const std::vector<std::string> vocabulary = Vocabulary(options.quick ? 3000 : 15000, random);
  Corpus corpus;
  Fill(corpus, records, vocabulary, random);

  rbtest::FakeWordsTable made;
  rb::TrbCache cache;
  cache.SetMemoryLimit(1000);
  rb::TrbTextDataSetLink makeText;
  makeText.SetDataSet(&corpus.inventory);
  // Only the description is indexed, as recordWords holds the description's words and not the ID.
  makeText.SetFieldNames({"Description"});
  makeText.SetIndexFieldName("ID");
  rb::TrbWordsDataSetLink makeWords(true);
  makeWords.SetDataSet(&made);
  rb::TrbMake make;
  make.SetCache(&cache);
  make.SetTextLink(&makeText);
  make.SetWordsLink(&makeWords);
  make.Execute();

  // The view is loaded from the made table, so this has to come after the make has run.
  rbtest::WordsTableView view;
  view.Load(made, rbtest::WordsTableView::Collation::kBytes);
  rb::TrbTextDataSetLink text;
  text.SetDataSet(&corpus.inventory);
  rb::TrbWordsDataSetLink words(false);
  words.SetDataSet(&view);
  rb::TrbSearch search;
  search.SetCache(&cache);
  search.SetTextLink(&text);
  search.SetWordsLink(&words);

  // Two-word queries over common and rare words.
  std::vector<std::string> queries;
  // The first word is one of the 40 commonest, each used five times in the 200 queries; the second
  // is any of the first 401. The smaller vocabulary has 3000 words, so both indexes stay in range.
  for (int q = 0; q < 200; ++q)
    queries.push_back(vocabulary[static_cast<size_t>(q % 40)] + " " +
                      vocabulary[static_cast<size_t>(std::uniform_int_distribution<int>(0, 400)(random))]);
  const int rounds = options.quick ? 3 : 10;

  // Set to zero at the start of each run and read after it, so it holds the total of the latest
  // run only.
  long matches = 0;
  auto runQueries = [&](const std::vector<std::string>& list, bool cold) {
    matches = 0;
    bench::Stopwatch watch;
    for (int round = 0; round < rounds; ++round)
      for (const std::string& query : list) {
        // Emptied before each search, not each round, so that no query finds record sets left by
        // the one before.
        if (cold) cache.Clear();
        search.SetSearchFor(query);
        search.Execute();
        matches += search.GetMatchCount();
      }
    // The rate counts every search of every round: 10 rounds of 200 queries in 4 seconds give 500
    // searches/s.
    const double seconds = watch.Seconds();
    return static_cast<double>(rounds) * static_cast<double>(list.size()) / seconds;
  };

  // The scan repeats the rounds as well, because matches adds up over all of them. It runs outside
  // the stopwatch.
  long scanned = 0;
  for (int round = 0; round < rounds; ++round)
    for (const std::string& query : queries) scanned += ScanCount(corpus, Split(query));

  const double cold = runQueries(queries, true);
  if (matches != scanned) {
    std::fprintf(stderr, "the search found %ld matches, the scan %ld\n", matches, scanned);
    return 1;
  }
  bench::ReportFigure("two-word search, record sets read from the table", cold, "searches/s");
  runQueries(queries, false);  // fills the cache
  const double warm = runQueries(queries, false);
  bench::ReportFigure("two-word search, record sets from the cache", warm, "searches/s");

  std::vector<std::string> prefixQueries;
  // The shortest word has three letters, so the prefix is always two letters long.
  for (int q = 0; q < 50; ++q) prefixQueries.push_back(vocabulary[static_cast<size_t>(q)].substr(0, 2) + "*");
  bench::ReportFigure("wildcard search from a two-letter prefix", runQueries(prefixQueries, false), "searches/s");
  const std::vector<std::string> wholeTable = {"*ING"};
  bench::ReportFigure("wildcard search over the whole index (*ING)", runQueries(wholeTable, false), "searches/s");
  bench::ReportFigure("index words", static_cast<double>(made.rows.size() - 1), "rows");
  return 0;
}
