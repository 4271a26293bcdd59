/*
 * Resolves a wildcard pattern by walking the index words, gathering the record sets of the
 * matching ones in a local set and finally intersecting that set with the search result. Each pass
 * of the loop takes one word, reads or merely counts its rows, then checks the deadline and the
 * prefix.
 */
#include "wordindex/TrbWildSearch.h"

#include "wordindex/CharTables.h"
#include "wordindex/TrbWordsLink.h"
#include "wordindex/WildcardMatcher.h"

namespace rb {

namespace {

// Whether word begins with prefix once both have their accents folded.
bool BeginsFolded(std::string_view word, std::string_view prefix) {
  if (word.size() < prefix.size()) return false;
  const auto& normal = NormalTable();
  for (size_t i = 0; i < prefix.size(); ++i)
    if (normal[static_cast<unsigned char>(word[i])] != normal[static_cast<unsigned char>(prefix[i])]) return false;
  return true;
}

}  // namespace

void TrbWildSearch::BeforeSearch() {
  TrbBasicSearch::BeforeSearch();
  deadline_ = StartTime() + std::chrono::milliseconds(timeLimit_);
}

void TrbWildSearch::ScanWord(const std::string& pattern) {
  const WildcardMatcher matcher(pattern, AnyChar(), OneChar());
  const char wildcards[] = {AnyChar(), OneChar()};
  // A pattern without a wildcard is its own prefix. With * as AnyChar, ab*c gives ab, while *ing
  // gives an empty prefix and a scan from the first word.
  const std::string prefix = pattern.substr(0, pattern.find_first_of(std::string_view(wildcards, 2)));
  TtaBits& result = ResultSet();
  TtaBits matched(result.Max());
  TrbWordsLink& words = *WordsLink();
  if (prefix.empty())
    words.First();
  else
    words.PrepareScan(prefix);
  while (!words.Eof() && !Aborted()) {
    const std::string word = words.GetWord();
    const bool matches = matcher.Matches(word) || word == pattern;
    // Once every record is matched, more record sets cannot add any.
    const bool read = matches && matched.Count() <= matched.Max();
    const int records = ReadAndPass(word, read);
    if (read) matched.OrWith(RecordSet()->Bits());
    if (matches) EnterMatchingWord(word, records);
    DoSearch();
    CheckTimeLimit();
    if (!prefix.empty() && !BeginsFolded(word, prefix)) break;
  }
  // Reached after an abort too, so a stopped scan still narrows the result; no match at all
  // empties it.
  result.AndWith(matched);
}

int TrbWildSearch::ReadAndPass(const std::string& word, bool read) {
  TrbWordsLink& words = *WordsLink();
  TrbBaseBits& bits = *RecordSet();
  if (read) bits.Clear();
  int records = 0;
  do {
    if (read) {
      const int size = ReadCurrentRow();
      bits.Decompress(Buffer(), static_cast<size_t>(size), words.GetSegment(), SegmentSize());
    } else {
      // Rows that are not read add their stored counts: 3 and 4 give 7.
      records += words.GetWordCount();
    }
    words.Next();
  } while (Segmented() && !words.Eof() && words.GetWord() == word);
  return read ? bits.GetCount() : records;
}

void TrbWildSearch::CheckTimeLimit() {
  if (timeLimit_ == 0 || Now() <= deadline_) return;
  // Renewed before the handler runs: with a limit of 500 ms, a scan that goes on is reported again
  // no sooner than 500 ms later.
  deadline_ = Now() + std::chrono::milliseconds(timeLimit_);
  DoTimeout();
}

void TrbWildSearch::DoTimeout() {
  if (OnTimeout)
    OnTimeout(*this);
  else
    Abort();
}

}  // namespace rb
