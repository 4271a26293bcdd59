/*
 * Checks the bit set that converts between its own bitmap, copy blocks and compressed blocks. A
 * copy block is a 12-byte header followed by the bitmap, and its size follows from the capacity of
 * the set. The tests change single bits in blocks, compress and decompress them, and place
 * segments side by side, mostly with blocks of another capacity than the set. Bits above the
 * capacity must be dropped and the count must match the bits that remain.
 */
#include <gtest/gtest.h>

#include <vector>

#include "BitsHelpers.h"
#include "ErrorCode.h"
#include "wordindex/EScrivel.h"
#include "wordindex/TrbBits.h"

namespace {

using rb::block::Get;
using rb::block::kCount;
using rb::block::kSize;

// A copy block of a set with max bits.
std::vector<uint8_t> CopyBlockOf(int max, const std::vector<int>& set) {
  rb::TrbBits bits;
  // The capacity counts bits from 0, so a highest bit of max needs max + 1.
  bits.SetCapacity(max + 1);
  for (int n : set) bits.Bits().Set(n);
  std::vector<uint8_t> block(static_cast<size_t>(bits.CopyBufferSize()));
  bits.CopyTo(block.data());
  return block;
}

std::vector<int> BitsOfCopyBlock(const std::vector<uint8_t>& block) {
  std::vector<int> out;
  // The bitmap starts behind the 12-byte header, and the lowest bit of each byte comes first.
  for (size_t i = 12; i < block.size(); ++i)
    for (int b = 0; b < 8; ++b)
      if (block[i] >> b & 1) out.push_back(static_cast<int>((i - 12) * 8 + b));
  return out;
}

TEST(TrbBits, SizesFollowTheCapacity) {
  rb::TrbBits bits;
  bits.SetCapacity(100);  // Max 99: 13 bytes
  EXPECT_EQ(bits.GetCapacity(), 100);
  EXPECT_EQ(bits.CopyBufferSize(), 13 + 12);
  EXPECT_EQ(bits.CompressBufferSize(), 13 + 24);
  // A capacity of zero is ignored and the old one stays.
  bits.SetCapacity(0);
  EXPECT_EQ(bits.GetCapacity(), 100);
}

TEST(TrbBits, ControlBitMovesEveryKindOfOldBlockIntoTheNewOne) {
  rb::TrbBits bits;
  bits.SetCapacity(64);
  const std::vector<uint8_t> copy = CopyBlockOf(63, {1, 40});
  // Bits 16 to 63 do not exist in this block and must come out clear in the new one, despite its
  // garbage content.
  const std::vector<uint8_t> smaller = CopyBlockOf(15, {2, 9});
  // Bit 150 does not fit a set that ends at 63 and is dropped, while 63 itself is kept.
  const std::vector<uint8_t> larger = CopyBlockOf(200, {5, 63, 150});
  const std::vector<uint8_t> compressed = rbtest::CompressedBlock(rbtest::MakeBits(63, {0, 10, 20, 30, 62}));

  struct Case {
    const char* name;
    const std::vector<uint8_t>* old;
    std::vector<int> expected;  // after setting bit 7
  };
  const Case cases[] = {
      {"no old block", nullptr, {7}},
      {"copy block of the same size", &copy, {1, 7, 40}},
      {"smaller copy block", &smaller, {2, 7, 9}},
      {"larger copy block", &larger, {5, 7, 63}},
      {"compressed block", &compressed, {0, 7, 10, 20, 30, 62}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> fresh(static_cast<size_t>(bits.CopyBufferSize()), 0xAB);  // fresh memory is garbage
    // The target must carry its size before the call, because ControlBit refuses a target whose
    // size differs from the set's.
    rb::block::Put(fresh.data(), kSize, bits.CopyBufferSize());
    bits.ControlBit(c.old ? c.old->data() : nullptr, fresh.data(), true, 7);
    EXPECT_EQ(BitsOfCopyBlock(fresh), c.expected);
    EXPECT_EQ(Get(fresh.data(), kCount), static_cast<int>(c.expected.size()));
  }
  EXPECT_EQ(bits.GetCount(), 0) << "the set's own bits are untouched";
}

TEST(TrbBits, ControlBitInPlaceClearsAndCounts) {
  rb::TrbBits bits;
  bits.SetCapacity(64);
  std::vector<uint8_t> block = CopyBlockOf(63, {3, 4});
  // Old and new block may be the same memory; the bit is then changed where it stands and the
  // count follows.
  bits.ControlBit(block.data(), block.data(), false, 3);
  EXPECT_EQ(BitsOfCopyBlock(block), std::vector<int>{4});
  EXPECT_EQ(Get(block.data(), kCount), 1);
}

TEST(TrbBits, WorkingOnABlockOfAnotherSizeIsRefused) {
  rb::TrbBits bits;
  bits.SetCapacity(64);
  std::vector<uint8_t> wrong = CopyBlockOf(200, {1});
  EXPECT_EQ(rbtest::ErrorCodeOf([&] { bits.ControlBit(nullptr, wrong.data(), true, 1); }), 30477);
  std::vector<uint8_t> compressed = rbtest::CompressedBlock(rbtest::MakeBits(63, {1, 2}));
  // A compressed block may be the source of a change but not its target.
  EXPECT_EQ(rbtest::ErrorCodeOf([&] { bits.ControlBit(compressed.data(), compressed.data(), true, 1); }), 30477);
}

TEST(TrbBits, EmptyCompressedBlockIsAnEmptySetNotABitmap) {
  // An empty set compresses to 24 bytes with method 1 in its header; read as a 12-byte bitmap
  // that header would set bit 64.
  rb::TrbBits bits;
  // 90 bits take 12 bytes, and the header adds 12 more.
  bits.SetCapacity(90);  // copy blocks of 24 bytes, the size of an empty compressed block
  const std::vector<uint8_t> empty = rbtest::CompressedBlock(rb::TtaBits(89));
  ASSERT_EQ(empty.size(), 24u);
  std::vector<uint8_t> fresh(24, 0xFF);
  rb::block::Put(fresh.data(), kSize, 24);
  bits.ControlBit(empty.data(), fresh.data(), true, 2);
  EXPECT_EQ(BitsOfCopyBlock(fresh), std::vector<int>{2});
}

TEST(TrbBits, CompressTakesTheBlockOrTheSetItself) {
  rb::TrbBits bits;
  bits.SetCapacity(100);
  bits.Bits().Set(50);
  std::vector<uint8_t> out(static_cast<size_t>(bits.CompressBufferSize()));
  // Without a block the set's own bits are compressed. The single bit number 50 is stored directly
  // behind the 12-byte header.
  EXPECT_EQ(bits.Compress(nullptr, out.data()), 24);
  EXPECT_EQ(Get(out.data(), 12), 50);

  std::vector<uint8_t> block = CopyBlockOf(99, {60, 61});
  rb::block::Put(block.data(), 0, 42);
  bits.Compress(block.data(), out.data());
  EXPECT_EQ(Get(out.data(), 0), 42) << "the use stamp travels";
  EXPECT_EQ(Get(out.data(), 4), -2);
  EXPECT_EQ(Get(out.data(), 16), 61);

  // A block for bits 0 to 20 is accepted by a set of 100, and nothing of the earlier content of
  // out may show through.
  std::vector<uint8_t> smaller = CopyBlockOf(20, {19});
  bits.Compress(smaller.data(), out.data());
  EXPECT_EQ(Get(out.data(), 12), 19);
}

TEST(TrbBits, SegmentsArePlacedAtTheirByteAndCountsAdded) {
  rb::TrbBits bits;
  bits.SetCapacity(320);
  // The sets have room for bit 96, one more than a segment of 96 bits holds, so the second one can
  // test the overlap.
  const std::vector<uint8_t> first = rbtest::CompressedBlock(rbtest::MakeBits(96, {0, 95}));
  const std::vector<uint8_t> second = rbtest::CompressedBlock(rbtest::MakeBits(96, {0, 5, 95, 96}));
  const std::vector<uint8_t> fourth = rbtest::CompressedBlock(rbtest::MakeBits(96, {1, 31, 35}));
  bits.Decompress(first.data(), first.size(), 0, 96);  // segment sizes are multiples of 16
  // Segment 1 starts at bit 96, so its bits 0, 5 and 95 become 96, 101 and 191.
  bits.Decompress(second.data(), second.size(), 1, 96);
  // Bits 1 and 31 become 289 and 319, and bit 35 would be 323. Segment 2 is never supplied, so its
  // range stays clear.
  bits.Decompress(fourth.data(), fourth.size(), 3, 96);
  // Bit 96 of a segment belongs to the next one and is not placed; segment 3 starts at 288 and
  // is cut at Max 319.
  EXPECT_EQ(rbtest::SetBitsOf(bits.Bits()), (std::vector<int>{0, 95, 96, 101, 191, 289, 319}));
  // Only placed bits count: 2 from the first segment, 3 from the second and 2 from the last.
  EXPECT_EQ(bits.GetCount(), 7);
  // Segment 4 would start at bit 384, beyond the whole set, which is an error rather than a cut.
  EXPECT_EQ(rbtest::ErrorCodeOf([&] { bits.Decompress(first.data(), first.size(), 4, 96); }), 30480);
}

TEST(TrbBits, DecompressOfACopyBlockResizes) {
  rb::TrbBits bits;
  bits.SetCapacity(16);
  const std::vector<uint8_t> larger = CopyBlockOf(63, {2, 15, 40});
  bits.Decompress(larger.data(), larger.size(), 0, 0);
  EXPECT_EQ(rbtest::SetBitsOf(bits.Bits()), (std::vector<int>{2, 15}));
  // The block counts three bits, but 40 is above the highest bit 15, so the count cannot simply be
  // taken over from its header.
  EXPECT_EQ(bits.GetCount(), 2);
}

}  // namespace
