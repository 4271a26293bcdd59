// The engine base shared by make, search and update: its links, its state machine, word cutting
// and the placing of a record's location into a segment and a bit offset.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "wordindex/TrbBase.h"
#include "wordindex/TrbBits.h"
#include "wordindex/WordDelimiters.h"

namespace rb {

class TrbCustomCache;
class TrbTextLink;
class TrbWordsLink;

class TrbEngine : public TrbBase {
 public:
  static constexpr int kUnsegmented = 2147483647;
  static constexpr int kMaxWordRun = 40;
  static constexpr int kMaxOmitWords = 500;

  using AcceptWordEvent = std::function<bool(TrbEngine& sender, const std::string& word)>;
  // Consumes text from the front of rest and returns the next word.
  using ParseWordEvent = std::function<std::string(TrbEngine& sender, std::string_view& rest, bool wildcards)>;
  using StateChangeEvent = std::function<void(TrbEngine& sender, TEngineStates newState)>;
  using CaseRoutine = std::function<void(char* text, size_t length)>;
  using LikeRoutine = std::function<std::string(std::string_view word)>;

  TrbEngine();
  ~TrbEngine() override;

  TrbCustomCache* Cache() const { return cache_; }
  void SetCache(TrbCustomCache* cache) { cache_ = cache; }
  TrbTextLink* TextLink() const { return textLink_; }
  void SetTextLink(TrbTextLink* link) { textLink_ = link; }
  TrbWordsLink* WordsLink() const { return wordsLink_; }
  void SetWordsLink(TrbWordsLink* link) { wordsLink_ = link; }
  TrbBaseBits* RecordSet() const { return recordSet_.get(); }

  TEngineStates State() const { return state_; }
  // Tells the components of every added state (Before) and removed state (After), then fires
  // OnStateChange while the old state is still current, then stores the new state.
  void SetState(TEngineStates newState);
  virtual void Abort();
  bool Aborted() const { return state_.Has(TEngineState::esAbort); }

  int MinWordLen() const { return minWordLen_; }
  void SetMinWordLen(int length);
  int SegmentSize() const { return segmentSize_; }
  // 0 or less, or above 2147483632, means not segmented; others round up to a multiple of 16.
  void SetSegmentSize(int size);
  bool Segmented() const { return segmentSize_ != kUnsegmented; }
  bool Ansi() const { return ansi_; }
  virtual void SetAnsi(bool ansi) { ansi_ = ansi; }
  bool WordPairs() const { return wordPairs_; }
  void SetWordPairs(bool on) { wordPairs_ = on; }
  const std::vector<std::string>& OmitList() const { return omitList_; }
  // More than 500 lines raises 30501.
  void SetOmitList(std::vector<std::string> list);
  std::string WordDelims() const { return delimiters_.Text(); }
  void SetWordDelims(std::string_view text) { delimiters_.SetText(text); }
  const WordDelimiters& Delimiters() const { return delimiters_; }
  void SetUpcaseRoutine(CaseRoutine routine);
  void Upcase(char* text, size_t length) const { upcase_(text, length); }
  std::string Upcased(std::string_view word) const;
  void SetLikeRoutine(LikeRoutine routine);
  std::string Like(std::string_view word) const { return like_(word); }

  AcceptWordEvent OnAcceptWord;
  ParseWordEvent OnParseWord;
  StateChangeEvent OnStateChange;

  int Location() const { return location_; }
  int Segment() const { return segment_; }
  int Offset() const { return offset_; }
  // Places a location: segment = (location - MinIndex) div SegmentSize, offset the rest.
  virtual void SetLocation(int location);
  virtual void SetOffset(int offset);
  virtual void SetSegment(int segment);
  // Forgets the location so that the next SetLocation places afresh.
  void ForgetLocation();

  // Word cutting: the text is upper-cased in place, then cut at delimiters into runs of at most
  // 40 characters, each handed to ProcessWord.
  void ProcessPChar(char* text, size_t length);
  void ProcessString(std::string_view text);
  void ProcessList(const std::vector<std::string>& lines, bool asText);
  virtual void ProcessWord(std::string word, bool upcase);
  virtual bool AcceptWord(const std::string& word);
  virtual void HandleWord(const std::string& word) = 0;
  virtual void ResetProximity() { previousWord_.clear(); }
  virtual void WriteProperties() = 0;
  // Builds the properties stream of this engine's index.
  std::vector<uint8_t> BuildProperties();
  // Takes the indexed fields, key field and cutting rules from an index's properties stream.
  void ReadProperties(std::vector<uint8_t> stream);
  // The format version of the stream read last (the text link reads by it).
  int PropertiesVersion() const { return propertiesVersion_; }

  // Writes one cached block to its row of the Words table (insert or edit) and marks it written.
  virtual void WriteBlock(const std::string& word, uint8_t* block);
  // Writes every modified cached block, then frees every block and empties the cache.
  void FlushCache();
  // Writes every modified cached block; with release, then empties the cache as FlushCache does.
  void WriteModifiedBlocks(bool release);

  void BeforeState(TrbEngine& engine, TEngineState state) override;
  void AfterState(TrbEngine& engine, TEngineState state) override;

 protected:
  explicit TrbEngine(std::unique_ptr<TrbBaseBits> recordSet);

  // Stores a record set in word's row: the row the words link stands on when rowFound, else a
  // new row of the current segment. block is a copy or compressed block, or null for the record
  // set's own bits. A failed write is cancelled, so no half-filled row is left pending.
  void StoreBlock(const std::string& word, const uint8_t* block, bool rowFound);

  std::unique_ptr<TrbBaseBits> recordSet_;
  // Counts calls of Abort, so a run can tell one asked for while it got ready.
  int abortRequests_ = 0;

 private:
  void HandOver(const std::string& word);

  TrbCustomCache* cache_ = nullptr;
  TrbTextLink* textLink_ = nullptr;
  TrbWordsLink* wordsLink_ = nullptr;
  TEngineStates state_;
  int minWordLen_ = 1;
  int segmentSize_ = kUnsegmented;
  int segment_ = 0;
  int offset_ = 0;
  int location_ = 0;
  bool locationKnown_ = false;
  bool ansi_ = true;
  bool wordPairs_ = false;
  int propertiesVersion_ = 0;
  std::string previousWord_;
  std::vector<std::string> omitList_;
  WordDelimiters delimiters_;
  CaseRoutine upcase_;
  LikeRoutine like_;
  std::vector<char> textBuffer_;
};

}  // namespace rb
