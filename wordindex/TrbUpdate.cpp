#include "wordindex/TrbUpdate.h"

#include <climits>
#include <cstdlib>

#include "wordindex/BlockLayout.h"
#include "wordindex/EScrivel.h"
#include "wordindex/TrbCache.h"
#include "wordindex/TrbWordsLink.h"

namespace rb {

namespace {
// Retrieving with this limit always hands back the block: the word set already makes each word
// count once per change.
constexpr int kAnyStamp = INT_MAX;

// The records a copy or compressed block holds; none for no block.
int32_t RecordsIn(const uint8_t* block) { return block ? std::abs(block::Get(block, block::kCount)) : 0; }
}  // namespace

void TrbCustomUpdate::UpdateWord(const std::string& word, bool set) {
  // A bit beyond the record set belongs to no indexed record.
  if (Offset() >= RecordSet()->GetCapacity()) RaiseScrivel(msg::kDictionaryInvalidated);
  if (Cache())
    UpdateCached(word, set);
  else
    UpdateUncached(word, set);
}

bool TrbCustomUpdate::ReadRow(const std::string& word) {
  if (!WordsLink()->GotoWord(word, Segment())) return false;
  ReadCurrentRow();
  return true;
}

void TrbCustomUpdate::DeleteRow(const std::string& word, bool positioned) {
  if (positioned || WordsLink()->GotoWord(word, Segment())) WordsLink()->Delete();
}

void TrbCustomUpdate::UpdateCached(const std::string& word, bool set) {
  TrbCustomCache& cache = *Cache();
  TrbBaseBits& bits = *RecordSet();
  cache.Compress(*this);
  TrbRetrieval retrieval = cache.Retrieve(word, true, kAnyStamp);
  if (!retrieval.newBlock) return;  // an omit word of the cache
  uint8_t* block = retrieval.newBlock;
  try {
    const uint8_t* old = retrieval.oldBlock;
    bool rowFound = false;
    if (!retrieval.found) {
      rowFound = ReadRow(word);
      if (rowFound)
        old = Buffer();
      else if (!set)
        RaiseScrivel(msg::kDictionaryInvalidated);  // the index never held the word
    }
    const int32_t before = RecordsIn(old);
    bits.ControlBit(old, block, set, Offset());
    cache.FreeMemory(std::move(retrieval.replaced));
    const int32_t after = RecordsIn(block);
    if (after == 0) {
      cache.Delete(word);
      DeleteRow(word, rowFound);
      DoWordRecords(word, before, after);
      return;
    }
    const int32_t stamp = std::abs(block::Get(block, block::kUseStamp));
    if (delayedWrites_) {
      block::Put(block, block::kUseStamp, -stamp);
      DoWordRecords(word, before, after);
      return;
    }
    StoreBlock(word, block, rowFound || WordsLink()->GotoWord(word, Segment()));
    block::Put(block, block::kUseStamp, stamp);
    DoWordRecords(word, before, after);
  } catch (...) {
    // The table is the truth: a block that may now disagree with it goes.
    cache.FreeMemory(std::move(retrieval.replaced));
    cache.Delete(word);
    throw;
  }
}

void TrbCustomUpdate::UpdateUncached(const std::string& word, bool set) {
  TrbBaseBits& bits = *RecordSet();
  const bool rowFound = ReadRow(word);
  if (!rowFound && !set) RaiseScrivel(msg::kDictionaryInvalidated);
  const int32_t before = RecordsIn(rowFound ? Buffer() : nullptr);
  bits.ControlBit(rowFound ? Buffer() : nullptr, nullptr, set, Offset());
  if (bits.GetCount() == 0)
    DeleteRow(word, rowFound);
  else
    StoreBlock(word, nullptr, rowFound);
  DoWordRecords(word, before, bits.GetCount());
}

void TrbCustomUpdate::SetWordBits(const std::string& word, const std::vector<int>& offsets) {
  if (offsets.empty()) return;
  TrbBaseBits& bits = *RecordSet();
  for (int offset : offsets)
    if (offset < 0 || offset >= bits.GetCapacity()) RaiseScrivel(msg::kDictionaryInvalidated);
  // The batch left the cache empty and does not fill it: the row is read and written directly.
  const bool rowFound = ReadRow(word);
  const int32_t before = RecordsIn(rowFound ? Buffer() : nullptr);
  bits.ControlBit(rowFound ? Buffer() : nullptr, nullptr, true, offsets.front());
  for (size_t i = 1; i < offsets.size(); ++i) bits.Bits().Set(offsets[i]);
  StoreBlock(word, nullptr, rowFound);
  DoWordRecords(word, before, bits.GetCount());
}

void TrbCustomUpdate::WriteCache() {
  TrbCustomCache* cache = Cache();
  if (!cache || cache->GetModifiedCount() == 0) return;
  InUpdatePeriod([&] { WriteModifiedBlocks(false); });
}

void TrbCustomUpdate::SetDelayedWrites(bool delayed) {
  if (delayedWrites_ && !delayed) WriteCache();
  delayedWrites_ = delayed;
}

void TrbCustomUpdate::SetSegment(int segment) {
  if (segment != Segment() && Cache() && Cache()->GetCount() > 0) FlushCache();
  TrbBaseUpdate::SetSegment(segment);
}

}  // namespace rb
