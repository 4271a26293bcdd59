#include "wordindex/TtaBits.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "BitsHelpers.h"

namespace {

using rbtest::MakeBits;

TEST(TtaBits, BitZeroIsTheLowestBitOfTheFirstByte) {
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
  const Case cases[] = {
      {100, {}, -1, -1},          {100, {0}, 0, 0},          {100, {31, 32}, 31, 32},
      {100, {100}, 100, 100},     {37, {33, 36}, 33, 36},    {7, {7}, 7, 7},
      {1000, {64, 999}, 64, 999}, {70, {5, 66}, 5, 66},
  };
  for (const Case& c : cases) {
    rb::TtaBits bits = MakeBits(c.max, c.set);
    EXPECT_EQ(bits.FirstSet(), c.first) << "max " << c.max;
    EXPECT_EQ(bits.LastSet(), c.last) << "max " << c.max;
  }
}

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
  bits.Borrow(foreign, 0);
  bits.Set(8);
  EXPECT_EQ(foreign[1], 1);
  bits.Return();
  EXPECT_EQ(bits.Count(), 1);
  EXPECT_TRUE(bits.Test(3));
  EXPECT_FALSE(bits.Test(8));
}

}  // namespace
