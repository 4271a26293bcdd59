/*
 * Maps words to record-set blocks and bounds their memory by age. A block's use stamp holds the
 * counter value of its last use, and a negative sign marks it as modified, so ages are compared by
 * absolute value. Retrieve and Add advance the counter; Compress moves two marks after it, first
 * shrinking blocks up to compressMark_ and later purging those up to purgeMark_. Purging writes
 * modified blocks through the engine before giving their memory back, whereas Delete and Clear
 * drop them unwritten.
 */
#include "wordindex/TrbCache.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

#include "wordindex/BlockLayout.h"
#include "wordindex/TrbBits.h"
#include "wordindex/TrbEngine.h"

namespace rb {

using namespace block;

namespace {

constexpr int64_t kMakeLimitStep = 1000000;
constexpr int kMakeTableSize = 10000;
constexpr int kUpdateTableSize = 5000;
constexpr int kLargeMaxTableSize = 50000;
// The postings of a make may hold this many KB (parameter "MakeMemory") before they spill.
constexpr int64_t kMakeMemoryKb = WordPostings::kDefaultBudget / 1024;

int AbsStamp(const uint8_t* block) { return std::abs(Get(block, kUseStamp)); }

}  // namespace

TrbCustomCache::TrbCustomCache() { stateMask_ = stateMask_.With(TEngineState::esReading); }

void TrbCustomCache::Stamp(uint8_t* block) { Put(block, kUseStamp, Get(block, kUseStamp) < 0 ? -counter_ : counter_); }

int TrbCustomCache::GetModifiedCount() {
  int modified = 0;
  words_.Visit([&](const std::string&, TrbBlock& block, bool&) {
    if (block && Get(block.Data(), kUseStamp) < 0) ++modified;
    return true;
  });
  return modified;
}

// A block stamped above stampLimit is reported as found but without blocks, as an omit word is.
// With counter and limit both at 40, the first call stamps the block 41, and a second call with
// limit 40 hands out nothing.
TrbRetrieval TrbCustomCache::Retrieve(std::string_view word, bool create, int stampLimit) {
  TrbRetrieval result;
  bool found = false;
  TrbBlock* entry = words_.Find(word, found);
  if (found) {
    result.found = true;
    ++cacheReads_;
    if (*entry && AbsStamp(entry->Data()) <= stampLimit) {
      uint8_t* current = entry->Data();
      if (!IsCompressed(current) && Get(current, kSize) == blockSize_) {
        result.oldBlock = current;
        result.newBlock = current;
      } else {
        // A compressed block or one of an outdated size cannot be edited in place. The fresh block
        // gets only the stamp here; the bits are still in replaced and the caller has to move
        // them.
        TrbBlock fresh = pool_.Take(static_cast<size_t>(blockSize_));
        Put(fresh.Data(), kUseStamp, Get(current, kUseStamp));  // keeps a modified mark
        result.replaced = std::move(*entry);
        *entry = std::move(fresh);
        result.oldBlock = result.replaced.Data();
        result.newBlock = entry->Data();
      }
    }
  } else if (create) {
    TrbBlock fresh = pool_.Take(static_cast<size_t>(blockSize_));
    // Stamp reads the old sign, so a new block first needs a defined, unmodified stamp.
    Put(fresh.Data(), kUseStamp, 0);
    result.newBlock = words_.Insert(word, std::move(fresh))->Data();
    ++cacheInserts_;
  }
  ++counter_;
  if (result.newBlock) Stamp(result.newBlock);
  return result;
}

void TrbCustomCache::Add(std::string_view word, TrbBlock block) {
  bool found = false;
  words_.Find(word, found);
  if (found) throw std::invalid_argument("Duplicate word in cache");
  TrbBlock* entry = words_.Insert(word, std::move(block));
  if (*entry) {
    ++counter_;
    // Overwriting the stamp enters the block as unmodified, whatever sign it had.
    Put(entry->Data(), kUseStamp, counter_);
  }
}

void TrbCustomCache::Delete(std::string_view word) {
  bool found = false;
  TrbBlock block = words_.Remove(word, found);
  if (!found) return;
  ++cacheDeletes_;
  pool_.Give(std::move(block));
}

void TrbCustomCache::Compress(TrbEngine& engine) {
  if (memoryLimit_ <= 0 || pool_.InUse() <= memoryLimit_) return;
  // Closes half the gap: with the counter at 1000, a mark of 600 moves to 800.
  compressMark_ += (counter_ - compressMark_) / 2;
  const int64_t freed = CompressOldBlocks(engine);
  const TEngineStates state = engine.State();
  if (state.Has(TEngineState::esReading)) {
    // Nothing is purged while reading, so a pass that frees little raises the limit instead of
    // being repeated on every call.
    if (freed < kMakeLimitStep) memoryLimit_ += kMakeLimitStep;
    return;
  }
  if (!state.Has(TEngineState::esSearch) && !state.Has(TEngineState::esUpdate)) return;
  const int64_t span = static_cast<int64_t>(counter_) - purgeMark_;
  // At 75 percent, counter 1000 and purge mark 0, a compress mark of 800 exceeds 750, so the purge
  // mark moves to 250 and blocks stamped 250 or less go.
  if (static_cast<int64_t>(compressMark_) - purgeMark_ > span * compressPercent_ / 100) {
    purgeMark_ += static_cast<int>(std::lround(static_cast<double>(span) * (100 - compressPercent_) / 100.0));
    Purge(engine);
  }
}

int64_t TrbCustomCache::CompressOldBlocks(TrbEngine& engine) {
  TrbBaseBits* bits = engine.RecordSet();
  if (!bits) return 0;
  const int64_t before = pool_.InUse();
  const size_t bufferSize = static_cast<size_t>(bits->CompressBufferSize());
  // The buffer must be large enough before its pointer is taken, since growing it later could move
  // it.
  if (engine.BufferSize() < bufferSize) engine.SetBufferSize(bufferSize);
  uint8_t* buffer = engine.Buffer();
  words_.Visit([&](const std::string&, TrbBlock& block, bool&) {
    if (!block || IsCompressed(block.Data()) || AbsStamp(block.Data()) > compressMark_) return true;
    const int size = bits->Compress(block.Data(), buffer);
    // A block that would not shrink stays a copy block (an empty set's compressed form would
    // otherwise be taken for a bitmap of the same size).
    if (size >= Get(block.Data(), kSize)) return true;
    TrbBlock compressed = pool_.Take(static_cast<size_t>(size));
    std::memcpy(compressed.Data(), buffer, static_cast<size_t>(size));
    pool_.Give(std::move(block));
    block = std::move(compressed);
    return true;
  });
  return before - pool_.InUse();
}

void TrbCustomCache::Purge(TrbEngine& engine) {
  words_.Visit([&](const std::string& word, TrbBlock& block, bool& remove) {
    if (!block || AbsStamp(block.Data()) > purgeMark_) return true;
    // If this write throws, the block has not yet been given back and keeps its modified mark.
    if (Get(block.Data(), kUseStamp) < 0) engine.WriteBlock(word, block.Data());
    pool_.Give(std::move(block));
    remove = true;
    ++cacheDeletes_;
    return true;
  });
}

// Runs up to three passes: the callback, the freeing of blocks, then the full Clear. The callback
// gets a null block for an omit word. Nothing is written back here, so a caller that wants
// modified blocks saved does it in the callback.
void TrbCustomCache::Iterate(TrbEngine* engine, const IterateCallback& callback, bool freeAll, bool clear) {
  if (callback) {
    words_.Visit([&](const std::string& word, TrbBlock& block, bool& remove) {
      const bool goOn = callback(engine, word, block.Data(), remove);
      if (remove) pool_.Give(std::move(block));
      return goOn;
    });
  }
  if (freeAll) {
    // An entry whose block is freed goes too: left behind it would pass for an omit word.
    words_.Visit([&](const std::string&, TrbBlock& block, bool& remove) {
      if (block) {
        pool_.Give(std::move(block));
        remove = true;
      }
      return true;
    });
  }
  if (clear) Clear();
}

void TrbCustomCache::Clear() {
  words_.Clear([&](TrbBlock block) { pool_.Give(std::move(block)); });
  postings_.Clear();
  if (pool_.Pooling()) pool_.Empty();
  // Counter and marks restart together; an old mark above a restarted counter would make new
  // blocks look old at once.
  counter_ = 0;
  compressMark_ = 0;
  purgeMark_ = 0;
}

TrbCacheStats TrbCustomCache::GetCacheStats() {
  TrbCacheStats stats;
  words_.Visit([&](const std::string&, TrbBlock& block, bool&) {
    if (!block) {
      ++stats.emptyCount;
      return true;
    }
    if (IsCompressed(block.Data()))
      ++stats.compressedCount;
    else
      ++stats.copyCount;
    if (Get(block.Data(), kUseStamp) < 0) ++stats.modifiedCount;
    return true;
  });
  stats.emptyCount += postings_.OmitCount();
  stats.compressMark = compressMark_;
  stats.memoryInUse = static_cast<int>(MemoryInUse());
  stats.counter = counter_;
  stats.pooledMemory = static_cast<int>(pool_.Pooled());
  stats.purgeMark = purgeMark_;
  return stats;
}

void TrbCustomCache::SetAltMemMgr(bool on) {
  pool_.SetPooling(on);
  // The engine calls AfterState only for states in the mask, so the pool is emptied after reading
  // only while this bit is set.
  stateMask_ = on ? stateMask_.With(TEngineState::esReading) : stateMask_.Without(TEngineState::esReading);
}

void TrbCustomCache::SetMemoryLimit(int64_t value) {
  if (value <= 0)
    memoryLimit_ = 0;
  else if (value > 1048575)
    memoryLimit_ = value;
  else
    memoryLimit_ = value * 1024;
}

void TrbCustomCache::SetCompressPercent(int percent) {
  if (percent >= 1 && percent <= 99) compressPercent_ = percent;
}

void TrbCustomCache::BeforeState(TrbEngine& engine, TEngineState state) {
  if (state != TEngineState::esMake && state != TEngineState::esUpdate && state != TEngineState::esSearch) return;
  // The engine tells the record set first, so the size read here already fits the new state.
  if (TrbBaseBits* bits = engine.RecordSet()) blockSize_ = bits->CopyBufferSize();
  // A grown table is kept rather than re-slotted down on every update.
  if (state == TEngineState::esMake) {
    words_.SetSize(std::max(kMakeTableSize, words_.Size()), kLargeMaxTableSize);
    postings_.SetBudget(std::max<int64_t>(IntParam("MakeMemory", static_cast<int>(kMakeMemoryKb)), 1) * 1024);
  } else if (state == TEngineState::esUpdate)
    words_.SetSize(std::max(kUpdateTableSize, words_.Size()), kLargeMaxTableSize);
}

void TrbCustomCache::AfterState(TrbEngine&, TEngineState state) {
  if (state == TEngineState::esReading) pool_.Empty();
}

}  // namespace rb
