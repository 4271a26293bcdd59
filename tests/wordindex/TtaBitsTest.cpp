/*
 * Exercises a bitmap of record numbers from 0 to an inclusive Max: single bits, searches in both
 * directions, resizing, borrowing foreign memory, copying and set operations. The cases cluster
 * around byte and word edges and around Max, where code that works on several bits at once can
 * miss a bit or let in one too many. The bitmap keeps a count beside its bits, so tests check
 * both, and some force a recount to expose stray bits beyond Max.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>

#include "BitsHelpers.h"
#include "wordindex/TtaBits.h"

namespace {

using rbtest::MakeBits;

TEST(TtaBits, BitZeroIsTheLowestBitOfTheFirstByte) {
  // Bit 9 is bit 1 of the second byte, hence 0x02. A Max of 15 needs exactly two bytes.
  rb::TtaBits bits = MakeBits(15, {0, 9});
  EXPECT_EQ(bits.Data()[0], 0x01);
  EXPECT_EQ(bits.Data()[1], 0x02);
  EXPECT_EQ(bits.Count(), 2);
}

TEST(TtaBits, FirstAndLastSetBitAcrossWordsAndTailBytes) {
  struct Case {
    int max;
    std::vector<int> set;
    int first;
    int last;
  };
  // An empty bitmap answers -1 both ways. The pair 31 and 32 straddles a 32-bit boundary, and with
  // Max 37 the bits 33 and 36 lie in the fifth and last byte, past the first 32 bits.
  const Case cases[] = {
      {100, {}, -1, -1},      {100, {0}, 0, 0}, {100, {31, 32}, 31, 32},    {100, {100}, 100, 100},
      {37, {33, 36}, 33, 36}, {7, {7}, 7, 7},   {1000, {64, 999}, 64, 999}, {70, {5, 66}, 5, 66},
  };
  for (const Case& c : cases) {
    rb::TtaBits bits = MakeBits(c.max, c.set);
    EXPECT_EQ(bits.FirstSet(), c.first) << "max " << c.max;
    EXPECT_EQ(bits.LastSet(), c.last) << "max " << c.max;
  }
}

// Max itself is a valid bit, so 11 is the first one refused for a Max of 10. Writing out of range
// throws, whereas testing there just answers false.
TEST(TtaBits, SettingOutsideTheRangeIsAContainerError) {
  rb::TtaBits bits(10);
  EXPECT_THROW(bits.Set(11), std::out_of_range);
  EXPECT_THROW(bits.Clear(-1), std::out_of_range);
  EXPECT_FALSE(bits.Test(11));
}

TEST(TtaBits, SetMaxKeepsBitsInRangeAndRecountsWhenShrinking) {
  rb::TtaBits bits = MakeBits(20, {1, 12, 20});
  bits.SetMax(100);
  EXPECT_EQ(rbtest::SetBitsOf(bits), (std::vector<int>{1, 12, 20}));
  // Bit 12 survives because Max is inclusive; bit 20 goes and the count drops to 2.
  bits.SetMax(12);
  EXPECT_EQ(rbtest::SetBitsOf(bits), (std::vector<int>{1, 12}));
  EXPECT_EQ(bits.Count(), 2);
  bits.SetMax(9);  // bit 12 shares the last byte and must not linger beyond Max
  EXPECT_EQ(bits.Count(), 1);
  EXPECT_EQ(bits.Data()[1], 0);
}

TEST(TtaBits, BorrowWorksOnTheForeignBitmapAndReturnKeepsTheOwnCount) {
  rb::TtaBits bits = MakeBits(15, {3});
  uint8_t foreign[2] = {0, 0};
  // The lent buffer must cover the whole range, two bytes for Max 15, and the caller passes the
  // number of bits already set in it. Bit 8 then lands in the second foreign byte, and Return
  // brings back the own bitmap with its count of 1.
  bits.Borrow(foreign, 0);
  bits.Set(8);
  EXPECT_EQ(foreign[1], 1);
  bits.Return();
  EXPECT_EQ(bits.Count(), 1);
  EXPECT_TRUE(bits.Test(3));
  EXPECT_FALSE(bits.Test(8));
}

TEST(TtaBits, ACopyOwnsItsBitmap) {
  rb::TtaBits bits = MakeBits(15, {3});
  rb::TtaBits copy = bits;
  copy.Set(9);
  bits.Clear(3);
  EXPECT_EQ(rbtest::SetBitsOf(copy), (std::vector<int>{3, 9}));
  EXPECT_EQ(rbtest::SetBitsOf(bits), std::vector<int>{});

  uint8_t foreign[2] = {0, 2};
  bits.Borrow(foreign, 1);
  // Copying while a bitmap is borrowed duplicates the foreign bits, here bit 9, into memory of the
  // copy's own. Setting bit 0 in the copy must leave the lender's first byte at 0.
  rb::TtaBits ofBorrowed(bits);
  ofBorrowed.Set(0);
  EXPECT_EQ(foreign[0], 0) << "the foreign bitmap stays the lender's";
  EXPECT_EQ(rbtest::SetBitsOf(ofBorrowed), (std::vector<int>{0, 9}));
  copy = bits;
  EXPECT_EQ(copy.Count(), 1);
  bits.Return();

  rb::TtaBits moved = std::move(copy);
  EXPECT_EQ(rbtest::SetBitsOf(moved), std::vector<int>{9});
  // Assignment takes over the other bitmap's range as well, so Max goes from 15 to 31 and bit 30
  // fits.
  moved = MakeBits(31, {30});
  EXPECT_EQ(moved.Max(), 31);
  EXPECT_EQ(rbtest::SetBitsOf(moved), std::vector<int>{30});
}

TEST(TtaBits, AndAndOrCombineAcrossWordsAndDifferentSizes) {
  struct Case {
    const char* name;
    int max;
    std::vector<int> mine;
    int otherMax;
    std::vector<int> other;
    std::vector<int> andExpected;
    std::vector<int> orExpected;
  };
  // The left operand keeps its own Max. In the case with the longer other, bits 21 to 23 share a
  // byte with our last bit, 20, so combining whole bytes without masking the last one would let
  // them in.
  const Case cases[] = {
      {"same size, bits in whole words and the tail",
       200,
       {0, 63, 64, 130, 199, 200},
       200,
       {63, 64, 131, 200},
       {63, 64, 200},
       {0, 63, 64, 130, 131, 199, 200}},
      {"other shorter: our bits beyond it are dropped by AND", 100, {3, 70, 99}, 40, {3, 40}, {3}, {3, 40, 70, 99}},
      {"other longer: its bits beyond our Max stay out", 20, {5, 20}, 300, {5, 21, 22, 23, 250}, {5}, {5, 20}},
      {"empty other", 64, {1, 64}, 64, {}, {}, {1, 64}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rb::TtaBits anded = MakeBits(c.max, c.mine);
    anded.AndWith(MakeBits(c.otherMax, c.other));
    EXPECT_EQ(rbtest::SetBitsOf(anded), c.andExpected);
    EXPECT_EQ(anded.Count(), static_cast<int>(c.andExpected.size()));
    rb::TtaBits ored = MakeBits(c.max, c.mine);
    ored.OrWith(MakeBits(c.otherMax, c.other));
    EXPECT_EQ(rbtest::SetBitsOf(ored), c.orExpected);
    EXPECT_EQ(ored.Count(), static_cast<int>(c.orExpected.size()));
    // Shifts the valid bits of the last byte away. For Max 200 that byte holds bit 200 alone, so
    // the shift is by 1 and the rest must be 0.
    EXPECT_EQ(ored.Data()[ored.ByteCount() - 1] >> ((c.max & 7) + 1), 0) << "nothing beyond Max";
  }
}

TEST(TtaBits, SetAllFillsExactlyZeroToMax) {
  for (int max : {0, 7, 8, 63, 64, 100}) {
    rb::TtaBits bits(max);
    bits.SetAll();
    EXPECT_EQ(bits.Count(), max + 1) << max;
    EXPECT_EQ(bits.LastSet(), max) << max;
    // Recounting from the bitmap shows whether SetAll also filled spare bits of the last byte,
    // which its own count would not reveal.
    bits.Recount();
    EXPECT_EQ(bits.Count(), max + 1) << "no bit beyond Max " << max;
  }
}

TEST(TtaBits, NextSetFindsTheFirstBitFromNAcrossLongGaps) {
  const std::vector<int> set = {0, 7, 8, 63, 64, 65, 130, 1000, 1001, 4999};
  const rb::TtaBits bits = MakeBits(4999, set);
  // Starts below 0 act like 0, and starts past the last set bit give -1. The reference answer
  // comes from a binary search in the sorted list, and the gap from 1001 to 4999 covers many empty
  // words.
  for (int n = -2; n <= 5001; ++n) {
    const auto next = std::lower_bound(set.begin(), set.end(), std::max(n, 0));
    ASSERT_EQ(bits.NextSet(n), next == set.end() ? -1 : *next) << "from " << n;
  }
  EXPECT_EQ(MakeBits(4999, {}).NextSet(0), -1);
}

TEST(TtaBits, PriorSetFindsTheLastBitBeforeN) {
  const rb::TtaBits bits = MakeBits(300, {0, 7, 8, 64, 127, 128, 200, 300});
  // The search is strictly before n, unlike NextSet, which may return n itself: bit 8 is set, yet
  // PriorSet(8) is 7. A start beyond Max finds the last bit, and a negative one finds none.
  const std::pair<int, int> cases[] = {
      {0, -1},    {1, 0},     {8, 7},     {9, 8},     {64, 8},    {65, 64},    {127, 64},
      {128, 127}, {129, 128}, {200, 128}, {300, 200}, {301, 300}, {5000, 300}, {-3, -1},
  };
  for (const auto& [n, expected] : cases) EXPECT_EQ(bits.PriorSet(n), expected) << "before " << n;
  EXPECT_EQ(MakeBits(300, {}).PriorSet(301), -1);
  // Found by a walk over many words, not only the neighbouring one.
  EXPECT_EQ(MakeBits(5000, {3}).PriorSet(5001), 3);
}

}  // namespace
