/*
 * Checks the conversion between text and the bytes a record stores for a field. Each test builds a
 * small dictionary, prepares a record buffer with InitRecord and writes to it with ParseFieldText,
 * which returns an empty string on success and a message when it refuses the text. The result is
 * then read back through FormatFieldText, the raw bytes or the null state.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/table/FieldText.h"

namespace ff {
namespace {

struct Case {
  TffFieldType type;
  int32_t units;
  std::string text;
  std::string back;  // how it reads back; empty: the same text
};

TEST(FieldText, ValuesSurviveTheRoundTrip) {
  const Case cases[] = {
      {fftBoolean, 0, "true", ""},
      {fftBoolean, 0, "0", "false"},
      {fftInt32, 0, "-2147483648", ""},
      {fftWord32, 0, "4294967295", ""},
      {fftInt16, 0, "-5", ""},
      {fftByte, 0, "255", ""},
      {fftCurrency, 0, "12.5", ""},
      {fftCurrency, 0, "-0.0001", ""},
      {fftCurrency, 0, "7.2500", "7.25"},
      {fftDouble, 0, "0.1", ""},
      {fftStDate, 0, "1600-01-01", ""},
      {fftStDate, 0, "2024-02-29", ""},
      {fftStTime, 0, "23:59:58", ""},
      {fftDateTime, 0, "1899-12-30", ""},
      {fftDateTime, 0, "0001-01-01", ""},
      {fftDateTime, 0, "2021-06-30 13:45:07", ""},
      {fftNullAnsiStr, 10, "caf\xE9", ""},
      {fftShortString, 5, "abcde", ""},
      {fftByteArray, 2, "0AFF", ""},
      {fftChar, 1, "x", ""},
  };
  for (const auto& c : cases) {
    TffDataDictionary d(8192);
    d.AddField("F", "", c.type, c.units, 4, false);
    std::vector<uint8_t> record(size_t(d.GetRecordLength()));
    d.InitRecord(record.data());
    ASSERT_EQ(ParseFieldText(d, 0, c.text, record.data()), "") << c.text;
    // Text not in the formatter's own form reads back changed: 7.2500 comes back as 7.25 and the
    // boolean 0 as false.
    EXPECT_EQ(FormatFieldText(d, 0, record.data()), c.back.empty() ? c.text : c.back);
  }
}

TEST(FieldText, StoredEncodingsFollowTheirEpochs) {
  TffDataDictionary d(8192);
  d.AddField("D", "", fftStDate, 0, 0, false);
  d.AddField("T", "", fftDateTime, 0, 0, false);
  std::vector<uint8_t> record(size_t(d.GetRecordLength()));
  d.InitRecord(record.data());
  ParseFieldText(d, 0, "1600-01-02", record.data());
  ParseFieldText(d, 1, "1899-12-30 12:00:00", record.data());
  int32_t day;
  double dateTime;
  // The date takes the first 4 bytes and the double starts at offset 4, so both are copied out
  // instead of read through a pointer that might be misaligned.
  std::memcpy(&day, record.data(), 4);
  std::memcpy(&dateTime, record.data() + 4, 8);
  // Day 0 is 1600-01-01 for a date, while a date-time counts 1899-12-30 as 693594 and adds noon as
  // half a day.
  EXPECT_EQ(day, 1);
  EXPECT_DOUBLE_EQ(dateTime, 693594.5);
}

TEST(FieldText, BadTextIsRefusedAndEmptyMeansNull) {
  const Case cases[] = {
      {fftInt8, 0, "200", ""},         {fftInt32, 0, "12x", ""},         {fftBoolean, 0, "maybe", ""},
      {fftCurrency, 0, "1.23456", ""}, {fftStDate, 0, "2023-02-29", ""}, {fftStDate, 0, "1599-12-31", ""},
      {fftStTime, 0, "24:00:00", ""},  {fftNullAnsiStr, 3, "abcd", ""},  {fftDateTime, 0, "2020-01-01 1", ""},
  };
  for (const auto& c : cases) {
    TffDataDictionary d(8192);
    d.AddField("F", "", c.type, c.units, 0, false);
    std::vector<uint8_t> record(size_t(d.GetRecordLength()));
    d.InitRecord(record.data());
    EXPECT_NE(ParseFieldText(d, 0, c.text, record.data()), "") << c.text;
    // A refused text must not leave a partial value behind, such as the 12 of 12x.
    EXPECT_TRUE(d.IsRecordFieldNull(0, record.data()));
  }
  TffDataDictionary d(8192);
  d.AddField("F", "", fftInt32, 0, 0, false);
  std::vector<uint8_t> record(size_t(d.GetRecordLength()));
  d.InitRecord(record.data());
  // Stores a value first, so the null found below proves that empty text cleared the field.
  ParseFieldText(d, 0, "5", record.data());
  EXPECT_EQ(ParseFieldText(d, 0, "", record.data()), "");
  EXPECT_TRUE(d.IsRecordFieldNull(0, record.data()));
}

}  // namespace
}  // namespace ff
