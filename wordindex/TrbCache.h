// The word cache: every engine reaches the record sets of words through it.
//
// Blocks carry use stamps taken from the cache's counter. When the memory in use passes the
// limit, old copy blocks are compressed in place; outside a make, the oldest blocks are then
// written back (when modified) and dropped.
//
// A make keeps no blocks here: it collects each word's record offsets in the cache's postings,
// whose memory is bounded by the parameter "MakeMemory" (KB) and which spill to sorted runs past
// it. The counts and memory figures below include them, so a make's progress shows in them.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "wordindex/BlockPool.h"
#include "wordindex/TrbBase.h"
#include "wordindex/WordDictionary.h"
#include "wordindex/WordPostings.h"

namespace rb {

// What Retrieve hands back. oldBlock is the word's block before the call (none when absent or
// already handled in this record); newBlock the copy block the word now owns, which may be
// oldBlock itself. When a new block replaced the old one, replaced owns the old block and the
// caller gives it back with FreeMemory once it has been read.
struct TrbRetrieval {
  bool found = false;
  const uint8_t* oldBlock = nullptr;
  uint8_t* newBlock = nullptr;
  TrbBlock replaced;
};

struct TrbCacheStats {
  int compressedCount = 0;
  int compressMark = 0;
  int memoryInUse = 0;
  int counter = 0;
  int pooledMemory = 0;
  int purgeMark = 0;
  int copyCount = 0;
  int emptyCount = 0;  // entries without a block (omit words)
  int modifiedCount = 0;
};

class TrbBaseCache : public TrbBase {
 public:
  // (engine, word, block, delete flag) -> go on. Setting the flag removes the entry.
  using IterateCallback = std::function<bool(TrbEngine* engine, const std::string& word, uint8_t* block, bool& remove)>;

  virtual int GetCount() const = 0;
  virtual int GetModifiedCount() = 0;
  virtual TrbRetrieval Retrieve(std::string_view word, bool create, int stampLimit) = 0;
  // Enters a word with a block, or with none for an omit word. A word already present is a
  // container error (std::invalid_argument).
  virtual void Add(std::string_view word, TrbBlock block) = 0;
  // Keeps to the memory limit (see the file comment).
  virtual void Compress(TrbEngine& engine) = 0;
  virtual void Delete(std::string_view word) = 0;
  virtual void FreeMemory(TrbBlock block) = 0;
  virtual TrbBlock GetMemory(size_t size) = 0;
  virtual void Iterate(TrbEngine* engine, const IterateCallback& callback, bool freeAll, bool clear) = 0;
};

class TrbCustomCache : public TrbBaseCache {
 public:
  TrbCustomCache();

  int GetCount() const override { return words_.Count() + postings_.WordCount() + postings_.OmitCount(); }
  int GetModifiedCount() override;
  TrbRetrieval Retrieve(std::string_view word, bool create, int stampLimit) override;
  void Add(std::string_view word, TrbBlock block) override;
  void Compress(TrbEngine& engine) override;
  void Delete(std::string_view word) override;
  void FreeMemory(TrbBlock block) override { pool_.Give(std::move(block)); }
  TrbBlock GetMemory(size_t size) override { return pool_.Take(size); }
  void Iterate(TrbEngine* engine, const IterateCallback& callback, bool freeAll, bool clear) override;

  // Frees every block and forgets every word, the postings included; counter and marks go back
  // to 0.
  void Clear();
  // What a make collects: the words it met and the records it met them in.
  WordPostings& Postings() { return postings_; }
  TrbCacheStats GetCacheStats();
  void SetAltMemMgr(bool on);
  bool AltMemMgr() const { return pool_.Pooling(); }
  // Releases the pooled memory.
  void EmptyPools() { pool_.Empty(); }

  // In KB; a value above 1048575 is taken as bytes; 0 or less means no limit.
  void SetMemoryLimit(int64_t value);
  int64_t MemoryLimit() const { return memoryLimit_ / 1024; }
  int64_t MemoryLimitBytes() const { return memoryLimit_; }
  // Accepted from 1 to 99.
  void SetCompressPercent(int percent);
  int CompressPercent() const { return compressPercent_; }

  int Counter() const { return counter_; }
  int CompressMark() const { return compressMark_; }
  int PurgeMark() const { return purgeMark_; }
  int BlockSize() const { return blockSize_; }
  // The size of new copy blocks; an engine whose record set grows tells the cache at once.
  void SetBlockSize(int size) { blockSize_ = size; }
  int TableSize() const { return words_.Size(); }
  int MaxTableSize() const { return words_.MaxSize(); }
  int64_t MemoryInUse() const { return pool_.InUse() + postings_.Memory(); }
  int64_t PeakMemory() const { return pool_.Peak() + postings_.Peak(); }
  int64_t PooledMemory() const { return pool_.Pooled(); }
  int CacheReads() const { return cacheReads_; }
  int CacheInserts() const { return cacheInserts_; }
  int CacheDeletes() const { return cacheDeletes_; }
  void ResetCounters() { cacheReads_ = cacheInserts_ = cacheDeletes_ = 0; }

  void BeforeState(TrbEngine& engine, TEngineState state) override;
  void AfterState(TrbEngine& engine, TEngineState state) override;

 private:
  int64_t CompressOldBlocks(TrbEngine& engine);
  void Purge(TrbEngine& engine);
  void Stamp(uint8_t* block);

  WordDictionary words_;
  BlockPool pool_;
  WordPostings postings_;
  int blockSize_ = 0;
  int counter_ = 0;
  int compressMark_ = 0;
  int purgeMark_ = 0;
  int64_t memoryLimit_ = 0;
  int compressPercent_ = 75;
  int cacheReads_ = 0;
  int cacheInserts_ = 0;
  int cacheDeletes_ = 0;
};

class TrbCache : public TrbCustomCache {};

}  // namespace rb
