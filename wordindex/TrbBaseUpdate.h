// The incremental updater's base: keeps an index current as records are inserted, edited and
// deleted, by comparing a record's words before and after the change and touching only the
// rows of words that came or went.
//
// A change spans the table's events. BeforeEdit collects the record's words as they are stored
// (marked old); AfterPost marks the words still there as new, sets the bits of words that are
// new to the record, then clears the bits of the old words that are gone. BeforeDelete collects
// the same way and AfterDelete clears. An insert sets the bits of all its words.
//
// Every event runs in its own esUpdate period, which it leaves even when it fails; a failed
// event also forgets the change in progress, so a later event never works from a half-collected
// word set. How a single bit is set or cleared is left to UpdateWord.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "wordindex/TrbReadEngine.h"
#include "wordindex/UpdateWordSet.h"
#include "wordindex/WordPostings.h"

namespace rb {

enum class TUpdateOperation { uoNone, uoEditStarted, uoEditPosted, uoDelete, uoInsert, uoBatchInsert };

class TrbBaseUpdate : public TrbReadEngine {
 public:
  using BatchEvent = std::function<void(TrbBaseUpdate& sender)>;
  // The records holding word changed by delta in the index (a word new to it starts from 0, a
  // word it no longer holds ends at 0).
  using WordRecordsEvent = std::function<void(const std::string& word, int32_t delta)>;

  virtual void DoAfterBatch();
  // Sets (set true) or clears the current offset's bit in word's record set.
  virtual void UpdateWord(const std::string& word, bool set) = 0;
  // The table's events.
  virtual void AfterDelete();
  virtual void AfterPost();
  virtual void BeforeDelete();
  virtual void BeforeEdit();
  virtual void BeforeInsert();

  // Reads the index's Properties row afresh and forgets the cached record sets, which belong to
  // the index read before. With delayed writes, write the cache first.
  void Initialize() override;
  // What Initialize forgets, without reading anything: the next event reads the index afresh.
  // For when the tables may not be touched yet (a record of the inventory table still pending).
  void Forget();

  // Indexes the text link's current record as added, or removes its words, outside the table's
  // events; then fires AfterBatch.
  void BatchAdd();
  void BatchDelete();
  // Indexes the records at locations first..last at once, word by word rather than record by
  // record: each word's record set is read once, gets the bits of every one of these records that
  // holds the word, and is written once. The records are already in the table, all beyond the
  // index's range, added while the table's updates were off; the range must have been read before
  // they were added (Initialize reads it), else this raises 30476. Then fires AfterBatch.
  void BatchAddRange(int first, int last);
  // Memory a batch's collected words may take before they go to a work file.
  void SetBatchMemory(int64_t bytes) { batchMemory_ = bytes; }
  BatchEvent AfterBatch;
  // Fired once a word's changed record set is written, or held for a delayed write.
  WordRecordsEvent OnWordRecords;

  TUpdateOperation Operation() const { return operation_; }

  void HandleWord(const std::string& word) override;
  // An updater never rewrites the index's description.
  void WriteProperties() override {}
  void BeforeState(TrbEngine& engine, TEngineState state) override;

 protected:
  // Runs work inside an esUpdate period, or inside the current one when already in it.
  void InUpdatePeriod(const std::function<void()>& work);
  // Clears the bits of the words marked old and forgets them.
  void DeleteWords();
  // Sets the bits at these offsets of the current segment in word's record set.
  virtual void SetWordBits(const std::string& word, const std::vector<int>& offsets) = 0;
  void DoWordRecords(const std::string& word, int32_t before, int32_t after);

 private:
  // An event's work in its period; a failure forgets the change in progress.
  void RunEvent(const std::function<void()>& work);
  // Collects the current record's words as they are stored, unless it lies outside the index.
  void CollectRecord();
  void ProcessRecord();
  void PostInsert(int location);
  void GrowRange();
  bool InIndexRange(int location);
  void SyncOmitWords();
  void AddBatch(int first, int last);
  void CollectBatch(int first, int last);
  void WriteBatch();

  TUpdateOperation operation_ = TUpdateOperation::uoNone;
  UpdateWordSet words_;
  // A batch insert's words, each with the rising distances from the index's lowest location of
  // the records that hold it, kept within batchMemory_ and beyond it in sorted runs on a work
  // file, so that a batch of any size runs in bounded memory.
  static constexpr int64_t kDefaultBatchMemory = int64_t{16} << 20;
  WordPostings batchWords_;
  int64_t batchMemory_ = kDefaultBatchMemory;
  // The record whose words were collected, and whether the index's range leaves it out.
  int changeLocation_ = 0;
  bool outsideIndex_ = false;
};

}  // namespace rb
