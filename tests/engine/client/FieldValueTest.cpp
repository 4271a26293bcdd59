/*
 * Checks the conversions between TDateTime or currency values and the numbers the engine stores.
 * Dates become day counts, times become seconds, and currency becomes a scaled integer; input that
 * cannot be represented gives an empty result.
 */
#include <gtest/gtest.h>

#include "engine/client/FieldValue.h"

namespace ff::value {
namespace {

TEST(FieldValue, EngineDayZeroIsTheFirstOf1600) {
  auto d1600 = EncodeDateTime(1600, 1, 1);
  ASSERT_TRUE(d1600);
  EXPECT_EQ(StDateFromDateTime(*d1600), 0);
  // TDateTime zero is 30 December 1899, so the constant is the 109571 days from 1 January 1600 to
  // that date.
  EXPECT_EQ(*d1600, -kStDateToDateTime);
  EXPECT_EQ(EncodeDateTime(1899, 12, 30), 0.0);
}

// The cases sit on calendar edges: 1600 and 2000 are leap years, 1700 is not, and the first date
// is engine day 0.
TEST(FieldValue, DatesRoundTripThroughTheEngineDayNumber) {
  struct Case {
    int y, m, d;
  } cases[] = {{1600, 1, 1}, {1600, 2, 29}, {1700, 3, 1},   {1899, 12, 31},
               {1925, 1, 1}, {2000, 2, 29}, {2024, 12, 31}, {9999, 12, 31}};
  for (const Case& c : cases) {
    TDateTime when = *EncodeDateTime(c.y, c.m, c.d);
    int32_t day = StDateFromDateTime(when);
    auto parts = DecodeDateTime(DateTimeFromStDate(day));
    EXPECT_EQ(parts.year, c.y);
    EXPECT_EQ(parts.month, c.m);
    EXPECT_EQ(parts.day, c.d);
  }
}

TEST(FieldValue, TimesAreSecondsSinceMidnight) {
  TDateTime t = *EncodeDateTime(1899, 12, 30, 13, 45, 10);
  EXPECT_EQ(StTimeFromDateTime(t), 13 * 3600 + 45 * 60 + 10);
  auto parts = DecodeDateTime(DateTimeFromStTime(49510));
  EXPECT_EQ(parts.hour, 13);
  EXPECT_EQ(parts.minute, 45);
  EXPECT_EQ(parts.second, 10);
  // The date part must not leak into the time, and the last second must not round up to 86400.
  EXPECT_EQ(StTimeFromDateTime(*EncodeDateTime(2020, 5, 5, 23, 59, 59)), 86399);
}

TEST(FieldValue, StoredDateTimeCountsDaysFromYearOne) {
  EXPECT_EQ(StoredDateTime(0.0), 693594.0);
  // The offset is 693594 days, and the fraction carries the time: .5 is noon.
  EXPECT_EQ(DateTimeFromStored(693594.5), 0.5);
}

TEST(FieldValue, CurrencyIsStoredTimesTenThousandRounded) {
  struct Case {
    double amount;
    int64_t stored;
  } cases[] = {{12.5, 125000}, {0.00005, 1}, {-0.00005, -1}, {999999.99, 9999999900}, {0.1 + 0.2, 3000}};
  // Halves round away from zero: 0.00005 scales to 0.5 and is stored as 1, its negative as -1.
  // 1e300 is beyond int64_t, so it yields no value.
  for (const Case& c : cases) EXPECT_EQ(CurrencyToStored(c.amount), c.stored) << c.amount;
  EXPECT_FALSE(CurrencyToStored(1e300));
  EXPECT_DOUBLE_EQ(CurrencyFromStored(125000), 12.5);
}

TEST(FieldValue, ImpossibleDatesAreRefused) {
  EXPECT_FALSE(EncodeDateTime(2023, 2, 29));
  EXPECT_FALSE(EncodeDateTime(2024, 13, 1));
  EXPECT_FALSE(EncodeDateTime(2024, 1, 1, 24, 0, 0));
  EXPECT_TRUE(EncodeDateTime(2024, 2, 29));
}

}  // namespace
}  // namespace ff::value
