/*
 * Exercises the word cache by itself, with a recording engine linked to it instead of a whole
 * indexing run. A helper repeats the sequence a make uses: retrieve a word, set one bit in the
 * block handed out, then give back the block it replaced. Blocks are stamped from a running
 * counter when they are retrieved, and compression and purging go by those stamps, so the order in
 * which words are touched decides what the tests expect. Memory figures follow from block sizes
 * rounded up to a multiple of 16 bytes.
 */
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>

#include "EngineHelpers.h"
#include "wordindex/BlockLayout.h"
#include "wordindex/TrbCache.h"

namespace {

using rb::TEngineState;
using rb::block::Get;
using rb::block::kUseStamp;

// An engine whose record sets have the given capacity, linked to a cache, in a state.
struct Rig {
  // Capacity and cache link come before the state, so that both are in place when the cache
  // derives its block size on entering it.
  explicit Rig(int capacity, rb::TEngineStates state = {TEngineState::esMake}) {
    engine.RecordSet()->SetCapacity(capacity);
    engine.SetCache(&cache);
    engine.SetState(state);
  }
  // Retrieves a word for the current record and sets a bit in it, as a make does.
  void Touch(const std::string& word, int bit, int stampLimit) {
    rb::TrbRetrieval r = cache.Retrieve(word, true, stampLimit);
    // An omit word, or a word already taken under this stamp limit, comes back without a block, so
    // there is no bit to set.
    if (!r.newBlock) return;
    // The old block can be the memory held in r.replaced, so its bits are carried over before that
    // memory is freed.
    engine.RecordSet()->ControlBit(r.oldBlock, r.newBlock, true, bit);
    cache.FreeMemory(std::move(r.replaced));
  }
  rbtest::RecordingEngine engine;
  rb::TrbCache cache;
};

TEST(TrbCache, RetrieveCreatesThenRefusesTheSameWordInTheSameRecord) {
  Rig rig(100);
  rb::TrbCache& cache = rig.cache;
  // The counter read at the start of a record serves as its stamp limit. RED is stamped above
  // record1 and so refused a second time under it; record2 is read later, is no lower than that
  // stamp, and lets RED through again.
  const int record1 = cache.Counter();
  rb::TrbRetrieval first = cache.Retrieve("RED", true, record1);
  EXPECT_FALSE(first.found);
  EXPECT_EQ(first.oldBlock, nullptr);
  ASSERT_NE(first.newBlock, nullptr);
  EXPECT_EQ(Get(first.newBlock, kUseStamp), cache.Counter());
  rig.engine.RecordSet()->ControlBit(nullptr, first.newBlock, true, 0);

  rb::TrbRetrieval again = cache.Retrieve("RED", true, record1);
  EXPECT_TRUE(again.found);
  EXPECT_EQ(again.newBlock, nullptr) << "a word is handled once per record";

  const int record2 = cache.Counter();
  rb::TrbRetrieval next = cache.Retrieve("RED", true, record2);
  EXPECT_EQ(next.newBlock, first.newBlock) << "a copy block of the right size is worked on in place";
  EXPECT_EQ(next.oldBlock, next.newBlock);
  // Creating RED counts as an insert, not a read; the two reads are the refused retrieval and the
  // one for the second record.
  EXPECT_EQ(cache.CacheInserts(), 1);
  EXPECT_EQ(cache.CacheReads(), 2);

  rb::TrbRetrieval absent = cache.Retrieve("BLUE", false, record2);
  EXPECT_FALSE(absent.found);
  EXPECT_EQ(absent.newBlock, nullptr);
  EXPECT_EQ(cache.GetCount(), 1);
}

TEST(TrbCache, OmitWordsHaveNoBlockAndCannotBeAddedTwice) {
  Rig rig(100);
  rig.cache.Add("THE", rb::TrbBlock());
  rb::TrbRetrieval r = rig.cache.Retrieve("THE", true, rig.cache.Counter());
  EXPECT_TRUE(r.found);
  EXPECT_EQ(r.newBlock, nullptr);
  EXPECT_THROW(rig.cache.Add("THE", rb::TrbBlock()), std::invalid_argument);
}

TEST(TrbCache, CompressedBlockIsReplacedByAFreshCopyOnRetrieve) {
  Rig rig(1000);
  rig.cache.SetMemoryLimit(1);  // 1 KB: every pass compresses
  // 1000 bits need a block of 137 bytes, rounded up to 144, so twenty words hold 2880 bytes
  // against a limit of 1024.
  for (int i = 0; i < 20; ++i) rig.Touch("W" + std::to_string(i), i, rig.cache.Counter());
  rig.cache.Compress(rig.engine);
  ASSERT_GT(rig.cache.GetCacheStats().compressedCount, 0);

  // W0 has the oldest stamp and is therefore among the compressed words. The block handed out is
  // new, while the compressed one lives on in r.replaced until the bit has been set.
  rb::TrbRetrieval r = rig.cache.Retrieve("W0", true, rig.cache.Counter());
  ASSERT_NE(r.newBlock, nullptr);
  EXPECT_TRUE(rb::block::IsCompressed(r.oldBlock));
  EXPECT_EQ(r.oldBlock, r.replaced.Data());
  rig.engine.RecordSet()->ControlBit(r.oldBlock, r.newBlock, true, 999);
  rig.cache.FreeMemory(std::move(r.replaced));
  // Bit 0 from the first touch must survive decompression next to the new bit 999, which gives 2.
  EXPECT_EQ(Get(r.newBlock, rb::block::kCount), 2);
}

TEST(TrbCache, MemoryLimitIsSetInKilobytesOrBytes) {
  rb::TrbCache cache;
  struct Case {
    int64_t set;
    int64_t bytes;
    int64_t reads;
  };
  // Small values are kilobytes and large ones bytes: 1048575 still counts as kilobytes, 2000000 as
  // bytes, which reads back as 2000000 / 1024 = 1953. Negative values become 0.
  const Case cases[] = {
      {1000, 1024000, 1000}, {1048575, 1048575LL * 1024, 1048575}, {2000000, 2000000, 1953}, {0, 0, 0}, {-5, 0, 0}};
  for (const Case& c : cases) {
    cache.SetMemoryLimit(c.set);
    EXPECT_EQ(cache.MemoryLimitBytes(), c.bytes) << c.set;
    EXPECT_EQ(cache.MemoryLimit(), c.reads) << c.set;
  }
  cache.SetCompressPercent(100);
  EXPECT_EQ(cache.CompressPercent(), 75);
  cache.SetCompressPercent(40);
  EXPECT_EQ(cache.CompressPercent(), 40);
}

TEST(TrbCache, AMakeRaisesItsLimitWhenCompressionFreesTooLittle) {
  Rig rig(80000, {TEngineState::esMake, TEngineState::esReading});  // copy blocks of 10012 bytes
  rig.cache.SetMemoryLimit(1000);
  // 110 blocks of at least 10012 bytes exceed the limit of 1024000 bytes.
  for (int i = 0; i < 110; ++i) rig.Touch("W" + std::to_string(i), i, rig.cache.Counter());
  ASSERT_GT(rig.cache.MemoryInUse(), rig.cache.MemoryLimitBytes());
  const int64_t before = rig.cache.MemoryInUse();
  rig.cache.Compress(rig.engine);
  EXPECT_EQ(rig.cache.CompressMark(), 55);
  EXPECT_EQ(rig.cache.GetCacheStats().compressedCount, 55);
  // Compressing the 55 older blocks can free about 550000 bytes at most, short of 1000000, so the
  // limit grows by that amount.
  EXPECT_LT(before - rig.cache.MemoryInUse(), 1000000);
  EXPECT_EQ(rig.cache.MemoryLimitBytes(), 1024000 + 1000000);
  EXPECT_EQ(rig.cache.GetCount(), 110) << "a make never drops words";
  EXPECT_TRUE(rig.engine.written.empty());
}

TEST(TrbCache, AMakeTakesThePostingsBudgetFromItsParameterAndLeavesTheLimitAlone) {
  struct Case {
    const char* param;
    int64_t budget;
  } cases[] = {
      {nullptr, rb::WordPostings::kDefaultBudget},
      {"MakeMemory=512", 512 * 1024},
      {"MakeMemory=0", 1024},  // never less than one KB
  };
  for (const Case& c : cases) {
    rbtest::RecordingEngine engine;
    rb::TrbCache cache;
    if (c.param) cache.Params().push_back(c.param);
    engine.RecordSet()->SetCapacity(1000000);
    engine.SetCache(&cache);
    cache.SetMemoryLimit(1000);
    engine.SetState({TEngineState::esMake, TEngineState::esReading});
    EXPECT_EQ(cache.Postings().Budget(), c.budget) << (c.param ? c.param : "default");
    // The make keeps no record sets here, so a search after it keeps the limit it was given.
    EXPECT_EQ(cache.MemoryLimitBytes(), 1024000);
  }
}

TEST(TrbCache, OutsideAMakeOldBlocksArePurgedAndModifiedOnesWrittenBack) {
  Rig rig(1000, {TEngineState::esSearch});
  rig.cache.SetMemoryLimit(1);
  rig.cache.SetCompressPercent(40);
  rig.cache.Add("THE", rb::TrbBlock());
  for (int i = 1; i <= 10; ++i) rig.Touch("W" + std::to_string(i), i, rig.cache.Counter());
  for (const char* word : {"W2", "W8"}) {
    bool found = false;
    rig.cache.Iterate(
        nullptr,
        [&](rb::TrbEngine*, const std::string& w, uint8_t* block, bool&) {
          if (w == word) {
            // A negative stamp marks a block as modified, while its size still tells the age: W2
            // becomes -2 and W8 becomes -8.
            rb::block::Put(block, kUseStamp, -Get(block, kUseStamp));
            found = true;
          }
          return true;
        },
        false, false);
    ASSERT_TRUE(found);
  }
  EXPECT_EQ(rig.cache.GetModifiedCount(), 2);
  rig.cache.Compress(rig.engine);
  EXPECT_EQ(rig.cache.CompressMark(), 5);
  // Stamps 1 to 6 are purged. W2 is modified and written out first; W8 has age 8 despite its
  // negative stamp, so it stays unwritten.
  EXPECT_EQ(rig.cache.PurgeMark(), 6);
  EXPECT_EQ(rig.engine.written, (std::vector<std::pair<std::string, int>>{{"W2", 1}}));
  EXPECT_EQ(rig.cache.GetCount(), 5) << "W7..W10 and the omit word stay";
  EXPECT_TRUE(rig.cache.Retrieve("THE", false, 0).found);
  EXPECT_FALSE(rig.cache.Retrieve("W6", false, 0).found);
  EXPECT_TRUE(rig.cache.Retrieve("W8", false, 0).found);
}

TEST(TrbCache, PooledMemoryCountsTowardsThePeakNotTheUse) {
  rb::TrbCache cache;
  rb::TrbBlock block = cache.GetMemory(100);
  // The header records the 100 bytes asked for, while the accounting uses the rounded 112. A
  // request for 97 rounds to 112 too and can take the pooled block.
  EXPECT_EQ(Get(block.Data(), rb::block::kSize), 100);
  EXPECT_EQ(cache.MemoryInUse(), 112);
  cache.FreeMemory(std::move(block));
  EXPECT_EQ(cache.MemoryInUse(), 0);
  EXPECT_EQ(cache.PooledMemory(), 112);
  rb::TrbBlock again = cache.GetMemory(97);  // same size class: reused
  EXPECT_EQ(cache.PooledMemory(), 0);
  EXPECT_EQ(cache.PeakMemory(), 112);
  rb::TrbBlock other = cache.GetMemory(500);
  EXPECT_EQ(cache.PeakMemory(), 112 + 512);
  cache.FreeMemory(std::move(other));
  cache.SetAltMemMgr(false);
  EXPECT_EQ(cache.PooledMemory(), 0) << "switching pools off empties them";
  // With pools off, a freed block no longer goes to a pool.
  cache.FreeMemory(std::move(again));
  EXPECT_EQ(cache.PooledMemory(), 0);
  EXPECT_EQ(cache.MemoryInUse(), 0);
  EXPECT_FALSE(cache.StateMask().Has(TEngineState::esReading));
}

TEST(TrbCache, IterateDeletesFreesAndClears) {
  Rig rig(100);
  rig.cache.Add("AND", rb::TrbBlock());
  for (const char* word : {"RED", "BLUE", "GREEN"}) rig.Touch(word, 1, rig.cache.Counter());
  std::map<std::string, bool> seen;  // word -> has a block
  rig.cache.Iterate(
      &rig.engine,
      [&](rb::TrbEngine* engine, const std::string& word, uint8_t* block, bool& remove) {
        EXPECT_EQ(engine, &rig.engine);
        seen[word] = block != nullptr;
        // The flag removes the entry once the callback returns, so four words become three.
        remove = word == "BLUE";
        return true;
      },
      false, false);
  EXPECT_EQ(seen, (std::map<std::string, bool>{{"AND", false}, {"BLUE", true}, {"GREEN", true}, {"RED", true}}));
  EXPECT_EQ(rig.cache.GetCount(), 3);

  rig.cache.Iterate(nullptr, nullptr, true, false);
  rb::TrbCacheStats stats = rig.cache.GetCacheStats();
  EXPECT_EQ(rig.cache.GetCount(), 1) << "freed blocks take their words along; the omit word stays";
  EXPECT_EQ(stats.emptyCount, 1);
  EXPECT_EQ(stats.copyCount, 0);
  EXPECT_EQ(rig.cache.MemoryInUse(), 0);

  // The last argument empties the cache completely, omit words included, and resets the counter
  // and the pool.
  rig.cache.Iterate(nullptr, nullptr, false, true);
  EXPECT_EQ(rig.cache.GetCount(), 0);
  EXPECT_EQ(rig.cache.Counter(), 0);
  EXPECT_EQ(rig.cache.PooledMemory(), 0);
}

TEST(TrbCache, IterateStopsWhenTheCallbackSaysSo) {
  Rig rig(100);
  for (const char* word : {"A1", "B2", "C3", "D4"}) rig.Touch(word, 1, rig.cache.Counter());
  int calls = 0;
  rig.cache.Iterate(
      nullptr, [&](rb::TrbEngine*, const std::string&, uint8_t*, bool&) { return ++calls < 2; }, false, false);
  EXPECT_EQ(calls, 2);
}

TEST(TrbCache, EachEngineStateSetsTheTableAndBlockSize) {
  struct Case {
    TEngineState state;
    int size;
    int max;
  };
  const Case cases[] = {{TEngineState::esMake, 10000, 50000},
                        {TEngineState::esUpdate, 5000, 50000},
                        {TEngineState::esSearch, 1000, 16380}};
  for (const Case& c : cases) {
    Rig rig(1000, {c.state});
    EXPECT_EQ(rig.cache.TableSize(), c.size);
    EXPECT_EQ(rig.cache.MaxTableSize(), c.max);
    EXPECT_EQ(rig.cache.BlockSize(), 125 + 12);
  }
}

TEST(TrbCache, StatisticsDescribeTheEntries) {
  Rig rig(1000);
  rig.cache.Add("OF", rb::TrbBlock());
  for (int i = 0; i < 8; ++i) rig.Touch("W" + std::to_string(i), i, rig.cache.Counter());
  rig.cache.SetMemoryLimit(1);
  rig.cache.Compress(rig.engine);
  const rb::TrbCacheStats stats = rig.cache.GetCacheStats();
  EXPECT_EQ(stats.counter, 8);
  EXPECT_EQ(stats.compressMark, 4);
  EXPECT_EQ(stats.compressedCount, 4);
  EXPECT_EQ(stats.copyCount, 4);
  EXPECT_EQ(stats.emptyCount, 1);
  // Copy blocks of 137 bytes take 144, compressed ones 32 here, and the omit word takes nothing:
  // 576 + 128 = 704.
  EXPECT_EQ(stats.memoryInUse, 4 * 144 + 4 * 32);
  EXPECT_EQ(stats.modifiedCount, 0);
}

}  // namespace
