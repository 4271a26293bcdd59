// Forgiving search while typing, over the program's word index of generated inventory records in
// which one word in eight carries an accent, typed without accents as a person does:
//  - key to count: after each key of a word typed letter by letter (then a blank), the number of
//    records the text matches, its last word a prefix until the blank; common, rare and missing
//    words; "first" with emptied caches, "again" when the same words are typed once more. Ours
//    says "more than 100 000 records" once it has proven as many (TypingCount's cap); the peer
//    counts every match (its count must then be above the cap), as SQLite has no cheaper way;
//  - suggestions: the three index words nearest a mistyped word;
//  - reading the word map and filing the suggestion table, once per opened index.
//
// Peer: SQLite FTS5 over the same records, contentless and without positions (detail=none) like
// our Words table, tokenizer unicode61 with remove_diacritics 2: word by word, case and accents
// forgiven, the nearest work to ours (trigram answers substring questions, another search).
// Prefix indexes of 1 to 3 letters, as careful users add for prefix queries, and a page cache as
// large as the record sets our count keeps (32 MB); built after the records' load, WAL,
// synchronous=FULL, statements prepared once (Fts5Index.h). It counts with SELECT count(*) ... MATCH
// 'wor*' (or 'word' after the blank), and the counts must agree with ours. FTS5 has no
// suggestions and SQLite's spellfix1 is not packaged here, so the peer reads the index's own term
// list (fts5vocab, copied once into a table of terms and row counts, as we read our word map once)
// through the same edit distance function in SQL, nearest then most rows first.
//
// 20 000 records with --quick, 100 000 by default, 1 000 000 with --large.
#include <chrono>
#include <cstdio>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "BuildTime.h"
#include "Fts5Index.h"
#include "InventoryFolder.h"
#include "InventoryText.h"
#include "Latency.h"
#include "bench/support/BenchReport.h"
#include "platform/Win1252.h"
#include "wordindex/TypingCount.h"
#include "wordindex/WordFolding.h"

namespace {

using benchtext::Latency;

constexpr int kVocabulary = 20000;
constexpr int kAccentEvery = 8;

// What a person types for a word: lower case, no accents.
std::string Typed(const std::string& word) {
  std::string typed = rb::FoldWord(word);
  for (char& c : typed) c = static_cast<char>(platform::AnsiLowerChar(static_cast<unsigned char>(c)));
  return typed;
}

struct WordClass {
  std::string name;
  std::vector<std::string> typed;
};

std::vector<WordClass> Classes(const benchtext::WordSource& source, int perClass) {
  std::set<std::string> known;
  for (int rank = 0; rank < source.Vocabulary(); ++rank) known.insert(Typed(source.Word(rank)));
  WordClass common{"common", {}}, rare{"rare", {}}, missing{"missing", {}};
  for (int rank = 0; static_cast<int>(common.typed.size()) < perClass; ++rank)
    common.typed.push_back(Typed(source.Word(rank)));
  for (int rank = source.Vocabulary() * 3 / 4; static_cast<int>(rare.typed.size()) < perClass; rank += 97)
    rare.typed.push_back(Typed(source.Word(rank % source.Vocabulary())));
  std::mt19937 random(17);
  while (static_cast<int>(missing.typed.size()) < perClass) {
    std::string word;
    for (int k = std::uniform_int_distribution<int>(5, 9)(random); k > 0; --k)
      word += static_cast<char>('a' + std::uniform_int_distribution<int>(0, 25)(random));
    if (!known.count(word)) missing.typed.push_back(word);
  }
  return {common, rare, missing};
}

// A word with one or two edits that is no index word.
std::vector<std::string> Typos(const benchtext::WordSource& source, int count) {
  std::set<std::string> known;
  for (int rank = 0; rank < source.Vocabulary(); ++rank) known.insert(Typed(source.Word(rank)));
  std::mt19937 random(23);
  std::vector<std::string> typos;
  while (static_cast<int>(typos.size()) < count) {
    std::string word = Typed(source.Word(std::uniform_int_distribution<int>(0, source.Vocabulary() - 1)(random)));
    if (word.size() < 5) continue;
    for (int edits = std::uniform_int_distribution<int>(1, 2)(random); edits > 0; --edits) {
      const size_t at = std::uniform_int_distribution<size_t>(0, word.size() - 2)(random);
      const char letter = static_cast<char>('a' + std::uniform_int_distribution<int>(0, 25)(random));
      switch (std::uniform_int_distribution<int>(0, 3)(random)) {
        case 0:
          word.insert(word.begin() + static_cast<std::ptrdiff_t>(at), letter);
          break;
        case 1:
          word.erase(at, 1);
          break;
        case 2:
          word[at] = letter;
          break;
        default:
          std::swap(word[at], word[at + 1]);
          break;
      }
    }
    if (!known.count(word)) typos.push_back(word);
  }
  return typos;
}

struct KeyTimes {
  std::vector<double> ours, peer;
  // Processor time: on a machine shared with other programs, waiting for a core does not count.
  std::vector<double> ourCpu, peerCpu;
};

// Wall-clock and processor microseconds of one call of work.
void TimeKey(const std::function<void()>& work, std::vector<double>& wall, std::vector<double>& cpu) {
  benchtext::BuildTime time;
  benchtext::BuildWatch watch;
  work();
  watch.AddTo(time);
  wall.push_back(time.seconds * 1e6);
  cpu.push_back(time.cpuSeconds * 1e6);
}

// Types each word key by key; every key's count is worked out by both and must agree.
bool TypeWords(const WordClass& words, rb::TypingCount& count, benchtext::Fts5Index& peer, KeyTimes& times) {
  for (const std::string& word : words.typed) {
    for (size_t length = 1; length <= word.size() + 1; ++length) {
      const bool complete = length > word.size();
      const std::string text = complete ? word + " " : word.substr(0, length);
      const std::string query = complete ? word : text + "*";
      TimeKey(
          [&] {
            count.Start(text);
            while (!count.Continue(std::chrono::steady_clock::time_point::max())) {
            }
          },
          times.ours, times.ourCpu);
      int peerCount = 0;
      TimeKey([&] { peerCount = peer.Count(query); }, times.peer, times.peerCpu);
      // Ours may say "more than" its cap; the peer counts every match.
      if (count.MoreThan() ? peerCount <= count.Count() : peerCount != count.Count()) {
        std::fprintf(stderr, "\"%s\": we count %s%d records, the peer %d\n", text.c_str(),
                     count.MoreThan() ? "more than " : "", count.Count(), peerCount);
        return false;
      }
    }
  }
  return true;
}

void Report(const std::string& figure, const KeyTimes& times) {
  const Latency ours = benchtext::Summarize(times.ours);
  const Latency peer = benchtext::Summarize(times.peer);
  bench::ReportComparison(figure + " median", ours.median, "fts5", peer.median, "us", bench::Better::kLower);
  bench::ReportComparison(figure + " p99", ours.p99, "fts5", peer.p99, "us", bench::Better::kLower);
  const Latency ourCpu = benchtext::Summarize(times.ourCpu);
  const Latency peerCpu = benchtext::Summarize(times.peerCpu);
  bench::ReportComparison(figure + " cpu p99", ourCpu.p99, "fts5", peerCpu.p99, "us", bench::Better::kLower);
}

}  // namespace

int main(int argc, char** argv) {
  const bench::BenchOptions options = bench::ParseOptions(argc, argv);
  const int records = options.quick ? 20000 : options.large ? 1000000 : 100000;
  const std::string size = " at " + std::to_string(records) + " records";
  benchtext::WordSource source(kVocabulary, kAccentEvery);
  bench::ScratchFolder folder("forgiving");
  benchtext::InventoryFolder ours(folder.Path());
  {
    benchtext::RecordStream stream(records, source, false);
    ours.Load(stream, false);
  }
  rb::InventoryWordIndex& index = ours.index;
  index.Make({"Name", "Description"});
  benchtext::Fts5Index peer(folder.Path(), false, "tokenize='unicode61 remove_diacritics 2', prefix='1 2 3'",
                            static_cast<int>(rb::TypingCount::kKeptBytes / 1024));
  {
    benchtext::RecordStream stream(records, source, false);
    peer.Build(stream);
  }

  index.Forget();
  bench::Stopwatch mapWatch;
  index.rbSearch1.WhileReading([&] { index.rbSearch1.LoadedWordMap(); });
  bench::ReportFigure("word map read" + size, mapWatch.Seconds() * 1e3, "ms");
  bench::ReportFigure("index words" + size, static_cast<double>(index.wordMap.WordCount()), "words");
  bench::Stopwatch fileWatch;
  index.suggester.Suggest("x");
  bench::ReportFigure("suggestion table filed" + size, fileWatch.Seconds() * 1e3, "ms");
  bench::ReportFigure("suggestion table memory" + size, static_cast<double>(index.suggester.MemoryBytes()) / 1048576,
                      "MB");

  const int perClass = options.quick ? 8 : 25;
  for (const WordClass& words : Classes(source, perClass)) {
    rb::TypingCount count(index.rbSearch1);
    index.rbCache1.Clear();
    peer.ReleaseCache();
    KeyTimes first, again;
    if (!TypeWords(words, count, peer, first) || !TypeWords(words, count, peer, again)) return 1;
    Report("key to count, " + words.name + " words, first" + size, first);
    Report("key to count, " + words.name + " words, again" + size, again);
  }

  bench::Stopwatch termWatch;
  peer.NearTerms("x", 1, 1);
  bench::ReportFigure("peer term table read" + size, termWatch.Seconds() * 1e3, "ms");
  const std::vector<std::string> typos = Typos(source, options.quick ? 50 : 200);
  std::vector<double> ourTimes, peerTimes;
  int agreeing = 0;
  for (const std::string& typo : typos) {
    std::vector<std::string> ourWords, peerWords;
    ourTimes.push_back(benchtext::TimeOnce([&] { ourWords = index.suggester.Suggest(typo); }));
    const int edits = typo.size() <= rb::WordSuggester::kShortWord ? 1 : rb::WordSuggester::kMaxEdits;
    peerTimes.push_back(benchtext::TimeOnce([&] { peerWords = peer.NearTerms(typo, edits, 3); }));
    if (!ourWords.empty() && !peerWords.empty() && Typed(ourWords.front()) == peerWords.front()) ++agreeing;
  }
  const Latency ourSuggest = benchtext::Summarize(ourTimes);
  const Latency peerSuggest = benchtext::Summarize(peerTimes);
  bench::ReportComparison("suggestions for a mistyped word median" + size, ourSuggest.median, "fts5vocab",
                          peerSuggest.median, "us", bench::Better::kLower);
  bench::ReportComparison("suggestions for a mistyped word p99" + size, ourSuggest.p99, "fts5vocab", peerSuggest.p99,
                          "us", bench::Better::kLower);
  bench::ReportFigure("suggestions whose first word is the peer's" + size,
                      100.0 * agreeing / static_cast<double>(typos.size()), "%");
  return 0;
}
