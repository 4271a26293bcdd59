// The word search: the records that contain every word of the user's text.
//
// The result set has one bit per record of the text link's range: bit n stands for the record
// whose location is MinIndex + n. A search starts from every record and ANDs in the record set
// of each word, read once from the Words table and then served from the word cache.
#pragma once

#include <bitset>
#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "wordindex/FoldedWordMap.h"
#include "wordindex/SearchTypes.h"
#include "wordindex/TrbReadEngine.h"
#include "wordindex/TtaBits.h"

namespace rb {

class TrbBaseCache;

class TrbBasicSearch : public TrbReadEngine {
 public:
  // What the last search knows of an index word it matched.
  struct TMatchingWord {
    int queryWord;  // the number of the query word that matched it, from 1
    int records;    // records containing the word
  };
  using PreviewWordEvent = std::function<void(TrbBasicSearch& sender, std::string& word)>;
  using SearchEvent = std::function<void(TrbBasicSearch& sender)>;
  using Clock = std::chrono::steady_clock;

  TrbBasicSearch();

  const std::string& SearchFor() const { return searchFor_; }
  void SetSearchFor(std::string text) { searchFor_ = std::move(text); }
  TSearchLogic SearchLogic() const { return searchLogic_; }
  void SetSearchLogic(TSearchLogic logic) { searchLogic_ = logic; }
  TSearchMode SearchMode() const { return searchMode_; }
  void SetSearchMode(TSearchMode mode) { searchMode_ = mode; }
  bool International() const { return international_; }
  void SetInternational(bool on) { international_ = on; }
  char AnyChar() const { return anyChar_; }
  char OneChar() const { return oneChar_; }
  // Either may be set to any character but the other one's (kAnyCharIsOneChar).
  void SetAnyChar(char c);
  void SetOneChar(char c);

  // Accents and case forgiven: with a word map and folding on, each query word finds the index
  // words FoldedWordMatch.h gives, found in the map rather than by reading the Words table. The
  // map is read when a search first needs it; its owner keeps it current through the updater.
  void SetWordMap(FoldedWordMap* map) { wordMap_ = map; }
  FoldedWordMap* WordMap() const { return wordMap_; }
  bool FoldAccents() const { return foldAccents_; }
  void SetFoldAccents(bool on) { foldAccents_ = on; }
  bool Folding() const { return foldAccents_ && wordMap_; }

  PreviewWordEvent OnPreviewWord;
  // Fired for every row a wildcard scan passes.
  SearchEvent OnSearch;

  // Runs the search for SearchFor in the state {esSearch}.
  virtual void Execute();

  int GetMatchCount() const { return result_.Count(); }
  // Bit n stands for the record at location MinIndex + n.
  const TtaBits& Result() const { return result_; }
  // The locations of all matches, ascending.
  std::vector<int> MatchingLocations() const;
  // The index words the last search found, in word order.
  std::vector<std::string> MatchingWords() const;
  const std::map<std::string, TMatchingWord>& MatchingWordInfo() const { return matchingWords_; }
  // Index words matched by the last search; a wildcard counts every word it matched.
  int GetWordCount() const { return static_cast<int>(matchingWords_.size()); }
  // The query words the index does not hold.
  const std::vector<std::string>& NotFound() const { return notFound_; }
  int WordsProcessed() const { return wordsProcessed_; }
  int WordsSearched() const { return wordsSearched_; }
  int WordsIgnored() const { return wordsIgnored_; }
  Clock::time_point StartTime() const { return startTime_; }
  // Where the search reads the time (the machine's steady clock unless a test gives another).
  void SetClock(std::function<Clock::time_point()> clock) { clock_ = std::move(clock); }
  Clock::time_point Now() const { return clock_(); }
  // Milliseconds the last search took.
  int64_t SearchTime() const { return searchTime_; }

  // Pieces of a search, for a caller that works out a count a few record sets at a time.
  // Runs work in the state {esSearch}, with the index's description read (and the word map when
  // folding).
  void WhileReading(const std::function<void()>& work);
  // Inside WhileReading: the words a search for text looks up, cut, previewed and left out as
  // the search does. With lastAsPrefix a last word that no delimiter follows (one still being
  // typed) ends in AnyChar.
  std::vector<std::string> QueryWords(std::string_view text, bool lastAsPrefix);
  // Inside WhileReading: the word map, read when it is not yet (kCapabilityNotSupported without
  // one).
  const FoldedWordMap& LoadedWordMap();
  // Inside WhileReading: the highest bit of the record range, -1 when it holds no records.
  int RangeMax();
  // Inside WhileReading: ORs the record set of an index word (from the cache or its row, which
  // is not cached) into bits; false when the index has no such word.
  bool AddRecordsOf(const std::string& word, TtaBits& bits);

  // Forgets the index (its Properties row, range, word map, and the cached record sets that are
  // not waiting to be written), then enters and leaves esSearch, which reads it again.
  void Initialize() override;
  // Writes back and empties the cache, resets the links and shrinks the result set to 8 bits.
  void Reset() override;

  // The search cuts its text itself and writes nothing to the index.
  void HandleWord(const std::string&) override {}
  void WriteProperties() override {}

 protected:
  // Refuses (kCapabilityNotSupported) settings whose evaluation this search does not have.
  virtual void CheckSettings() const;
  virtual void BeforeSearch();
  virtual void AfterSearch();
  virtual void DoPreviewWord(std::string& word);
  // Fires OnSearch.
  virtual void DoSearch();
  // Looks a word up and ANDs its record set into the result.
  virtual void FindWord(const std::string& word);
  // Sizes the result set to the text link's range and fills it with every record.
  virtual void PrepareBits();
  virtual void Search(std::string_view text);
  virtual void SearchWord(std::string word);
  // Looks up a word with folding and ANDs the records of every index word it finds.
  virtual void FindMatching(const std::string& word);
  virtual bool IgnoreWord(const std::string& word) const;
  // A word holding a wildcard; without wildcard support it is looked up as it stands.
  virtual void ScanWord(const std::string& pattern) { FindWord(pattern); }

  bool HasWildcard(std::string_view word) const;
  void EnterMatchingWord(const std::string& word, int records);
  TtaBits& ResultSet() { return result_; }
  // The location of the result set's bit 0, taken when the search ran.
  int ResultBase() const { return resultBase_; }

 private:
  // The cache to serve record sets from, or none. A segmented index's cached blocks hold one
  // segment each (those of the make and the updater), so a search of one does not share them.
  TrbBaseCache* SearchCache() const;
  // Loads a cached record set into the engine's; false when the cache does not hold the word.
  bool LoadCached(const std::string& word, bool& known);
  // Loads word's record set into the engine's, from the cache or its row (caching it); false
  // when the index has no such word.
  bool LoadRecordSet(const std::string& word);
  // Previews and cuts a query word; false when the search leaves it out.
  bool TakeQueryWord(std::string& word, bool asPrefix);
  // Hands each run of the upper-cased text to take, with whether it reaches the text's end.
  void CutQuery(std::string_view text, const std::function<void(std::string word, bool atEnd)>& take);
  void PrepareReading();
  void FinishReading();
  void CacheRecordSet(const std::string& word);
  void DropCleanBlocks();
  bool OnOmitList(const std::string& word) const;

  std::string searchFor_;
  TSearchLogic searchLogic_ = TSearchLogic::slAnd;
  TSearchMode searchMode_ = TSearchMode::smSearch;
  bool international_ = false;
  char anyChar_ = '*';
  char oneChar_ = '?';
  FoldedWordMap* wordMap_ = nullptr;
  bool foldAccents_ = false;

  TtaBits result_;
  int resultBase_ = 0;
  bool emptyRange_ = false;
  std::bitset<256> searchDelimiters_;
  std::map<std::string, TMatchingWord> matchingWords_;
  std::vector<std::string> notFound_;
  int wordsProcessed_ = 0;
  int wordsSearched_ = 0;
  int wordsIgnored_ = 0;
  Clock::time_point startTime_;
  int64_t searchTime_ = 0;
  std::function<Clock::time_point()> clock_ = Clock::now;
};

}  // namespace rb
