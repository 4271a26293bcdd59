// The make: rebuilds the whole word index of the text link's table into the Words table.
//
// Each record's words are noted with the record's offset in the word cache's postings, which stay
// within their memory budget by spilling sorted runs between records. At the end (or at each change
// of segment) every word's record set is made once from its offsets, compressed once and written to
// the Words table in one pass of inserts, in word order; then the Properties row is written and the
// indexes are added. The rows are the ones a record set per word, set bit by bit, gives.
#pragma once

#include "wordindex/RecordSetBuilder.h"
#include "wordindex/TrbEngine.h"

namespace rb {

class TrbCustomMake : public TrbEngine {
 public:
  static constexpr int kLastSegmentDefault = 32767;

  TrbCustomMake();

  // Rebuilds the index; returns when done or aborted. Whatever happens, the run leaves esMake,
  // so the Properties row is written and the links are put back.
  void Execute();

  int CounterLimit() const { return counterLimit_; }
  void SetCounterLimit(int limit) { counterLimit_ = limit < 0 ? 0 : limit; }
  int FirstSegment() const { return firstSegment_; }
  // Accepted only from 0 to LastSegment.
  void SetFirstSegment(int segment);
  int LastSegment() const { return lastSegment_; }
  // Accepted only from FirstSegment to 32767.
  void SetLastSegment(int segment);
  // Records processed by the current or last run.
  int RecordCounter() const { return recordCounter_; }

  void HandleWord(const std::string& word) override;
  void WriteProperties() override;
  void SetSegment(int segment) override;

  void BeforeState(TrbEngine& engine, TEngineState state) override;
  void AfterState(TrbEngine& engine, TEngineState state) override;

 private:
  void RunRecords();
  // Writes every cached record set to the Words table and empties the cache.
  void Post(bool final);
  void LoadOmitWords();
  void LeaveMake();

  int counterLimit_ = 0;
  int firstSegment_ = 0;
  int lastSegment_ = kLastSegmentDefault;
  int recordCounter_ = 0;
  RecordSetBuilder builder_;
};

class TrbMake : public TrbCustomMake {};

}  // namespace rb
