// The make: rebuilds the whole word index of the text link's table into the Words table.
//
// Each record's words set that record's bit in their record sets, which collect in the word
// cache; the cache is written to the Words table in one pass of inserts at the end (or at each
// change of segment), then the Properties row is written and the indexes are added.
#pragma once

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
  int recordStamp_ = 0;
};

class TrbMake : public TrbCustomMake {};

}  // namespace rb
