/*
 * Checks the compressed form of record sets: which of five methods a set gets, the exact header
 * and payload, and that decompression restores the same bits. Hand-made shapes pin the choice at
 * its boundaries, then random sets compare the bitmap and bit-list compressors byte for byte and
 * make the round trip. The remaining tests decompress into narrower sets, where bits out of range
 * are dropped, and damage blocks by hand, where a broken header or run-length payload must raise
 * EScrivel.
 */
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "BitsHelpers.h"
#include "wordindex/BlockCompression.h"
#include "wordindex/EScrivel.h"

namespace {

using rb::block::kCount;
using rb::block::kFirst;
using rb::block::kLast;
using rb::block::kMethod;
using rb::block::kSize;
using rb::block::kUseStamp;
using rbtest::CompressedBlock;
using rbtest::Field;
using rbtest::MakeBits;

// Both ends are included: Range(0, 999) holds 1000 bits.
std::vector<int> Range(int from, int to) {
  std::vector<int> out;
  for (int n = from; n <= to; ++n) out.push_back(n);
  return out;
}

// Pairs of neighbouring bits 1104 apart: run-length coding is chosen by estimate, comes out
// larger than the 16-bit gaps, and the gaps fit.
std::vector<int> SpreadPairs() {
  // 1104 bits are 138 bytes, so 137 zero bytes lie between pairs, more than one seven-bit repeat
  // count can cover. The gaps alternate between 1 and 1103, each stored in two bytes.
  std::vector<int> out;
  for (int i = 0; i < 66; ++i) out.insert(out.end(), {i * 1104, i * 1104 + 1});
  return out;
}

// Alternating 0xFF 0x7F bytes: dense enough to estimate method 5, but nothing repeats.
std::vector<int> DenseNoRuns() {
  // Even bytes get eight bits and odd ones seven, so no two neighbouring bytes are equal. The last
  // bit is 9 * 8 + 6 = 78.
  std::vector<int> out;
  for (int byte = 0; byte < 10; ++byte)
    for (int bit = 0; bit < (byte % 2 ? 7 : 8); ++bit) out.push_back(byte * 8 + bit);
  return out;
}

// The size includes the 24-byte header, so a method 1 block of at most two bits is the header
// alone: its first and last fields already name them.
struct Case {
  const char* name;
  int max;
  std::vector<int> set;
  int method;
  int size;
  int last;
  std::vector<uint8_t> payload;  // checked when not empty
};

TEST(BlockCompression, ChoosesTheMethodAndLayoutOfEachShape) {
  // Methods 1 and 2 list the bits between first and last as 32-bit numbers, method 3 stores 16-bit
  // gaps, method 4 the bitmap and method 5 repeated bytes. From bit 2, 65537 is a gap of 65535 and
  // still fits method 3, while 65538 needs method 2. For 1000 set bits, 0xFD is the repeat flag
  // 0x80 plus 125, followed by the repeated byte 0xFF.
  const Case cases[] = {
      {"empty", 100, {}, 1, 24, 0, {}},
      {"one bit", 100, {37}, 1, 24, 37, {}},
      {"two bits", 100, {3, 90}, 1, 24, 90, {}},
      {"three bits in three bytes", 100, {1, 9, 20}, 4, 27, 20, {0x02, 0x02, 0x10}},
      {"three bits spread", 100, {0, 50, 100}, 1, 28, 100, {50, 0, 0, 0}},
      {"gap of 65536", 70000, {0, 1, 2, 65538}, 2, 32, 65538, {1, 0, 0, 0, 2, 0, 0, 0}},
      {"gap of 65535", 70000, {0, 1, 2, 65537}, 3, 30, 65537, {1, 0, 1, 0, 0xFF, 0xFF}},
      {"large gaps that fit 16 bits",
       130000,
       {0, 40000, 80000, 120000},
       3,
       30,
       120000,
       {0x40, 0x9C, 0x40, 0x9C, 0x40, 0x9C}},
      {"run of 1000 bits", 2000, Range(0, 999), 5, 26, 999, {0xFD, 0xFF}},
      {"dense without runs", 79, DenseNoRuns(), 4, 34, 78, {}},
      {"coded larger than its gaps", 80000, SpreadPairs(), 3, 2 * 132 + 22, 65 * 1104 + 1, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const rb::TtaBits bits = MakeBits(c.max, c.set);
    const std::vector<uint8_t> block = CompressedBlock(bits);
    EXPECT_EQ(Field(block, kUseStamp), 7);
    // The count is stored negated. It also tells an empty set from one holding only bit 0, since
    // both have 0 as first and last.
    EXPECT_EQ(Field(block, kCount), -static_cast<int>(c.set.size()));
    EXPECT_EQ(Field(block, kSize), c.size);
    EXPECT_EQ(Field(block, kFirst), c.set.empty() ? 0 : c.set.front());
    EXPECT_EQ(Field(block, kLast), c.last);
    EXPECT_EQ(Field(block, kMethod), c.method);
    if (!c.payload.empty()) {
      EXPECT_EQ(std::vector<uint8_t>(block.begin() + 24, block.end()), c.payload);
    }

    rb::TtaBits back(c.max);
    back.Set(c.max);  // stale content must not survive decompression
    rb::DecompressBlock(back, block.data(), block.size());
    EXPECT_EQ(rbtest::SetBitsOf(back), c.set);
    EXPECT_EQ(back.Count(), static_cast<int>(c.set.size()));
  }
}

TEST(BlockCompression, RandomSetsRoundTripThroughEveryMethod) {
  // The fixed seed repeats the same sets on every run with one standard library; another library's
  // distributions may draw different ones.
  std::mt19937 random(20261215);
  std::set<int> methodsSeen;
  for (int round = 0; round < 3000; ++round) {
    // Wide ranges come every third round and shapes repeat every fifth, so within 15 rounds each
    // shape meets both widths. Only a wide range has room for gaps above 65535, which method 3
    // cannot hold.
    const int max = std::uniform_int_distribution<int>(0, round % 3 == 0 ? 200000 : 3000)(random);
    rb::TtaBits bits(max);
    switch (round % 5) {
      case 0: {  // a few bits anywhere
        const int count = std::uniform_int_distribution<int>(0, 6)(random);
        for (int i = 0; i < count; ++i) bits.Set(std::uniform_int_distribution<int>(0, max)(random));
        break;
      }
      case 1: {  // sparse
        const int count = std::uniform_int_distribution<int>(4, 300)(random);
        for (int i = 0; i < count; ++i) bits.Set(std::uniform_int_distribution<int>(0, max)(random));
        break;
      }
      case 2: {  // dense
        std::bernoulli_distribution on(std::uniform_real_distribution<double>(0.2, 0.95)(random));
        for (int n = 0; n <= max; ++n)
          if (on(random)) bits.Set(n);
        break;
      }
      case 3: {  // runs
        int n = std::uniform_int_distribution<int>(0, 50)(random);
        while (n <= max) {
          const int length = std::uniform_int_distribution<int>(1, 2000)(random);
          for (int i = 0; i < length && n <= max; ++i) bits.Set(n++);
          n += std::uniform_int_distribution<int>(1, 3000)(random);
        }
        break;
      }
      default: {  // clusters of bits with wide gaps
        // Steps of up to 70000 sometimes exceed a 16-bit gap. When the first step already passes
        // max, the set stays empty, which must round-trip too.
        int n = 0;
        while (true) {
          n += std::uniform_int_distribution<int>(1, 70000)(random);
          if (n > max) break;
          for (int i = 0; i < 3 && n + i <= max; ++i) bits.Set(n + i);
        }
        break;
      }
    }
    const std::vector<uint8_t> block = CompressedBlock(bits);
    // No method may outgrow the plain bitmap plus header, because that is the buffer the
    // compressors are given here.
    ASSERT_LE(block.size(), bits.ByteCount() + 24);
    methodsSeen.insert(Field(block, kMethod));
    // Made from the list of its bits, without the bitmap, the block is the same to the byte.
    const std::vector<int> listed = rbtest::SetBitsOf(bits);
    std::vector<uint8_t> fromList(bits.ByteCount() + 24);
    std::vector<uint8_t> scratch;
    const std::vector<int32_t> bitNumbers(listed.begin(), listed.end());
    // The compressor writes into the full-size buffer before resize cuts it to the returned
    // length. The bit numbers are in ascending order, as NextSet yields them.
    fromList.resize(static_cast<size_t>(
        rb::CompressBitList(bitNumbers.data(), static_cast<int>(bitNumbers.size()), max, 7, fromList.data(), scratch)));
    ASSERT_EQ(fromList, block) << "round " << round << " method " << Field(block, kMethod);
    rb::TtaBits back(max);
    rb::DecompressBlock(back, block.data(), block.size());
    ASSERT_EQ(rbtest::SetBitsOf(back), rbtest::SetBitsOf(bits))
        << "round " << round << " method " << Field(block, kMethod);
    ASSERT_EQ(back.Count(), bits.Count());
  }
  // Guards the test itself: if a change to the generators stopped producing some method, its round
  // trip would otherwise go unchecked unnoticed.
  EXPECT_EQ(methodsSeen, (std::set<int>{1, 2, 3, 4, 5}));
}

TEST(BlockCompression, BitsPastTheSetsRangeArePassedOver) {
  // A set stored when the range was wider: the records past today's range have gone.
  std::vector<int> spaced;
  // Gives 21 bits from 3 to 1943; with the narrow limit of 300, only 3, 100, 197 and 294 remain.
  for (int n = 3; n < 2000; n += 97) spaced.push_back(n);
  std::vector<int> dense;
  for (int n = 0; n < 2000; n += 3) dense.push_back(n);
  const struct {
    const char* name;
    std::vector<int> bits;
    int wide;
    int narrow;
  } cases[] = {
      {"two", {5, 1500}, 1999, 300},
      {"three", {5, 250, 1500}, 1999, 300},
      {"spaced", spaced, 1999, 300},
      {"far apart", {0, 70000, 140000, 210000, 280000}, 300000, 150000},
      {"dense", dense, 1999, 300},
      {"a run", Range(200, 1999), 1999, 300},
      {"all past the range", {400, 1200, 1999}, 1999, 300},
  };
  std::set<int> methods;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<uint8_t> block = CompressedBlock(MakeBits(c.wide, c.bits));
    methods.insert(Field(block, kMethod));
    rb::TtaBits narrow(c.narrow);
    rb::DecompressBlock(narrow, block.data(), block.size());
    std::vector<int> kept;
    for (int n : c.bits)
      if (n <= c.narrow) kept.push_back(n);
    EXPECT_EQ(rbtest::SetBitsOf(narrow), kept);
    // The count has to follow the bits kept, not the header: {5, 250, 1500} is stored with a count
    // of three but leaves two.
    EXPECT_EQ(narrow.Count(), static_cast<int>(kept.size()));
  }
  EXPECT_EQ(methods, (std::set<int>{1, 2, 3, 4, 5}));
}

TEST(BlockCompression, DecompressRefusesMalformedBlocks) {
  const rb::TtaBits wide = MakeBits(500, {10, 20, 30, 400});
  const std::vector<uint8_t> block = CompressedBlock(wide);

  // A value of 0 leaves the header as it was, and an available of 0 passes the whole block. The
  // truncated case uses both: the block is intact, but only 20 bytes, less than a header, are
  // declared readable.
  struct Corruption {
    const char* name;
    int offset;
    int value;
    size_t available;
  };
  const Corruption corruptions[] = {
      {"size beyond the buffer", kSize, 1000, 0},
      {"unknown method", kMethod, 6, 0},
      {"last before first", kLast, 5, 0},
      {"truncated", kSize, 0, 20},
  };
  for (const Corruption& c : corruptions) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> bad = block;
    if (c.value) rb::block::Put(bad.data(), c.offset, c.value);
    rb::TtaBits target(500);
    try {
      rb::DecompressBlock(target, bad.data(), c.available ? c.available : bad.size());
      FAIL() << "accepted a malformed block";
    } catch (const rb::EScrivel& e) {
      EXPECT_EQ(e.ErrorCode(), 30477);
    }
  }
}

TEST(BlockCompression, CorruptRunLengthPayloadIsRefusedNotOverrun) {
  const rb::TtaBits run = MakeBits(2000, Range(0, 999));
  std::vector<uint8_t> block = CompressedBlock(run);
  ASSERT_EQ(Field(block, kMethod), 5);
  block[24] = 0xFF;  // 127 repeats where 125 bytes are room
  block.push_back(0xFF);
  block.push_back(0xFF);
  // The header size is brought in line with the longer block, so the refusal must come from the
  // payload. The target has 251 bytes and could take 127; the limit of 125 follows from the stored
  // last bit, 999.
  rb::block::Put(block.data(), kSize, static_cast<int>(block.size()));
  rb::TtaBits target(2000);
  EXPECT_THROW(rb::DecompressBlock(target, block.data(), block.size()), rb::EScrivel);
}

TEST(BlockCompression, ListedBitsAreNeverWrittenBeyondMax) {
  std::vector<uint8_t> block = CompressedBlock(MakeBits(70000, {0, 1, 2, 65538}));
  // This block uses method 2, so offset 24 holds the first listed number, bit 1. Its replacement
  // is skipped without an exception, while bits 0 and 65538 still come from the header's first and
  // last fields.
  rb::block::Put(block.data(), 24, 69000);  // a listed bit beyond the target's Max
  rb::TtaBits target(66000);
  rb::DecompressBlock(target, block.data(), block.size());
  EXPECT_LE(target.LastSet(), target.Max());
  EXPECT_TRUE(target.Test(0) && target.Test(65538));
}

}  // namespace
