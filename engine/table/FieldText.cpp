/*
 * Converts single field values between their bytes in a record and readable text. FormatFieldText
 * and ParseFieldText each switch on the field's type and share the date arithmetic and day-zero
 * constants, so a change to one type's encoding has to be made in both. Dates pass through a
 * common day count in which 1 January 1970 is 0. Parsing builds the value in a scratch buffer and
 * stores it only once the whole text has been accepted, so a refused text leaves the record
 * unchanged. Empty text means null on input.
 */
#include "engine/table/FieldText.h"

#include <cerrno>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "engine/table/BlockFormat.h"

namespace ff {

namespace {

// Day 0 of fftStDate is 1 January 1600; fftDateTime counts from the class library's day 0
// (30 December 1899) plus 693594.
const int64_t kStDateEpoch = DaysFromCivil(1600, 1, 1);
const int64_t kDateTimeZero = DaysFromCivil(1899, 12, 30);
// A stored 693596.5 is 2.5 days after day 0, which is noon on 1 January 1900.
constexpr double kDateTimeOffset = 693594.0;

using blk::Load;
using blk::Store;

std::string DateText(int64_t days) {
  int64_t y;
  unsigned m, d;
  CivilFromDays(days, y, m, d);
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%04" PRId64 "-%02u-%02u", y, m, d);
  return buffer;
}

// The hours are not wrapped at a day: 3661 gives 01:01:01 and 90000 gives 25:00:00.
std::string TimeText(int64_t seconds) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", int(seconds / 3600), int(seconds / 60 % 60),
                int(seconds % 60));
  return buffer;
}

bool ParseDate(std::string_view text, int64_t& days) {
  int y, m, d, used = 0;
  std::string s(text);
  // %n records how much was consumed, and comparing that with the size refuses trailing text.
  if (std::sscanf(s.c_str(), "%d-%d-%d%n", &y, &m, &d, &used) != 3 || size_t(used) != s.size()) return false;
  if (m < 1 || m > 12 || d < 1 || d > 31) return false;
  days = DaysFromCivil(y, unsigned(m), unsigned(d));
  int64_t cy;
  unsigned cm, cd;
  // The range test lets through days a month does not have. Converting back exposes them:
  // 2023-02-31 comes back as 3 March and is refused.
  CivilFromDays(days, cy, cm, cd);
  return cy == y && int(cm) == m && int(cd) == d;
}

bool ParseTime(std::string_view text, int64_t& seconds) {
  int h, m, s, used = 0;
  std::string t(text);
  if (std::sscanf(t.c_str(), "%d:%d:%d%n", &h, &m, &s, &used) != 3 || size_t(used) != t.size()) return false;
  if (h < 0 || h > 23 || m < 0 || m > 59 || s < 0 || s > 59) return false;
  seconds = h * 3600 + m * 60 + s;
  return true;
}

bool ParseInteger(std::string_view text, int64_t low, int64_t high, int64_t& value) {
  std::string s(text);
  char* end = nullptr;
  // strtoll sets errno on overflow but does not reset it on success, so an old value would
  // otherwise look like a failure.
  errno = 0;
  long long v = std::strtoll(s.c_str(), &end, 10);
  if (s.empty() || *end != '\0' || errno != 0 || v < low || v > high) return false;
  value = v;
  return true;
}

bool ParseFloat(std::string_view text, double& value) {
  std::string s(text);
  char* end = nullptr;
  value = std::strtod(s.c_str(), &end);
  // The isfinite test refuses "inf" and "nan", which strtod accepts, as well as numbers such as
  // 1e999 that overflow to infinity.
  return !s.empty() && *end == '\0' && std::isfinite(value);
}

// Money as an exact decimal with at most four places.
bool ParseMoney(std::string_view text, int64_t& value) {
  // Works in integers so that no binary rounding occurs. The result counts ten-thousandths: "12.5"
  // gives whole 12 and fraction 5, padded to 5000, hence 125000.
  std::string s(text);
  bool negative = !s.empty() && s[0] == '-';
  size_t i = negative ? 1 : 0;
  int64_t whole = 0, fraction = 0;
  int places = 0;
  bool digits = false;
  for (; i < s.size() && s[i] != '.'; ++i) {
    // The limit is tested before multiplying, so that whole * 10000 plus a four-digit fraction
    // still fits in 64 bits.
    if (s[i] < '0' || s[i] > '9' || whole > (INT64_MAX / 10000 - 9) / 10) return false;
    whole = whole * 10 + (s[i] - '0');
    digits = true;
  }
  if (i < s.size()) {
    for (++i; i < s.size(); ++i) {
      // A fifth decimal is refused, not rounded, even if it is a zero.
      if (s[i] < '0' || s[i] > '9' || places == 4) return false;
      fraction = fraction * 10 + (s[i] - '0');
      ++places;
      digits = true;
    }
  }
  // Refuses "", "-" and ".", while ".5" and "5." both pass.
  if (!digits) return false;
  while (places < 4) fraction *= 10, ++places;
  value = whole * 10000 + fraction;
  if (negative) value = -value;
  return true;
}

std::string MoneyText(int64_t value) {
  bool negative = value < 0;
  // Negating in unsigned arithmetic also works for INT64_MIN, whose magnitude does not fit in
  // int64_t.
  uint64_t magnitude = negative ? uint64_t(0) - uint64_t(value) : uint64_t(value);
  std::string text = std::to_string(magnitude / 10000);
  uint64_t fraction = magnitude % 10000;
  // 125000 leaves a fraction of 5000 and becomes "12.5". The nonzero test also guarantees that
  // stripping zeros stops at a digit before it reaches the point.
  if (fraction != 0) {
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, ".%04u", unsigned(fraction));
    std::string f = buffer;
    while (f.back() == '0') f.pop_back();
    text += f;
  }
  return negative ? "-" + text : text;
}

std::string FloatText(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.17g", value);
  // Prefer the shortest form that reads back exactly.
  for (int precision = 1; precision <= 17; ++precision) {
    char shorter[64];
    std::snprintf(shorter, sizeof shorter, "%.*g", precision, value);
    if (std::strtod(shorter, nullptr) == value) return shorter;
  }
  // Reached for NaN, which never compares equal to itself; 17 digits are enough for other doubles
  // to read back exactly.
  return buffer;
}

}  // namespace

// Counts days from 1 January 1970 in the Gregorian calendar, extended to years before its
// adoption. Years are taken to start in March, so a leap day comes last and does not shift the
// months. For 1970-01-01 that gives year 1969, era 4, yoe 369 and doy 306, so doe is 135080 and
// 584388 + 135080 - 719468 = 0.
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
  y -= m <= 2;
  // Division truncates toward zero, so negative years are lowered first to round down: -1 falls in
  // era -1 with yoe 399.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = unsigned(y - era * 400);
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + int64_t(doe) - 719468;
}

// The inverse of DaysFromCivil, with the same March-based years.
void CivilFromDays(int64_t z, int64_t& year, unsigned& month, unsigned& day) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = unsigned(z - era * 146097);
  // Removes the leap days before dividing by 365. The last term matters only on the final day of
  // an era: 146096 - 100 + 4 - 1 = 145999 gives year 399, where 146000 would give 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t y = int64_t(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  day = doy - (153 * mp + 2) / 5 + 1;
  month = mp < 10 ? mp + 3 : mp - 9;
  // January and February belong to the March-based year before, so the calendar year is one
  // higher.
  year = y + (month <= 2);
}

std::string FormatFieldText(const TffDataDictionary& dictionary, int32_t field, const uint8_t* record) {
  const auto& f = dictionary.Field(field);
  if (dictionary.IsRecordFieldNull(field, record)) return {};
  const uint8_t* p = record + f.offset;
  switch (f.type) {
    case fftBoolean:
      return p[0] ? "true" : "false";
    case fftChar:
      return std::string(1, char(p[0]));
    case fftWideChar:
      return std::to_string(Load<uint16_t>(p));
    case fftByte:
      return std::to_string(p[0]);
    case fftWord16:
      return std::to_string(Load<uint16_t>(p));
    case fftWord32:
    case fftAutoInc:
      return std::to_string(Load<uint32_t>(p));
    case fftInt8:
      return std::to_string(int8_t(p[0]));
    case fftInt16:
      return std::to_string(Load<int16_t>(p));
    case fftInt32:
      return std::to_string(Load<int32_t>(p));
    case fftSingle:
      return FloatText(Load<float>(p));
    case fftDouble:
      return FloatText(Load<double>(p));
    case fftComp:
      return std::to_string(Load<int64_t>(p));
    case fftCurrency:
      return MoneyText(Load<int64_t>(p));
    case fftStDate: {
      int32_t days = Load<int32_t>(p);
      // A negative count yields empty text although the field is not null.
      return days < 0 ? std::string() : DateText(kStDateEpoch + days);
    }
    case fftStTime: {
      int32_t seconds = Load<int32_t>(p);
      return seconds < 0 ? std::string() : TimeText(seconds);
    }
    case fftDateTime: {
      double value = Load<double>(p) - kDateTimeOffset;
      // Shows values that are not finite or lie over four million days from day 0 as the raw
      // stored number, which keeps the integer conversions below in range.
      if (!std::isfinite(value) || std::fabs(value) > 4e6) return FloatText(Load<double>(p));
      // Rounding down keeps the time part positive before day 0: -0.25 becomes day -1 plus 0.75,
      // which is 18:00:00 on 29 December 1899.
      double whole = std::floor(value);
      int64_t seconds = std::llround((value - whole) * 86400.0);
      int64_t days = int64_t(whole) + kDateTimeZero;
      // Rounding can reach a full day: a fraction of 0.999999 gives 86400 seconds, which becomes
      // midnight of the next day.
      if (seconds >= 86400) seconds -= 86400, ++days;
      std::string text = DateText(days);
      if (seconds != 0) text += " " + TimeText(seconds);
      return text;
    }
    case fftShortString:
    case fftShortAnsiStr:
      // The first byte is the text's length. It is capped at the bytes the field has after it, so
      // a wrong value cannot read into the next field.
      return std::string(reinterpret_cast<const char*>(p + 1), std::min<size_t>(p[0], size_t(f.length - 1)));
    case fftNullString:
    case fftNullAnsiStr:
      // Text that fills the field has no terminator, so the search must stop at the field's
      // length.
      return std::string(reinterpret_cast<const char*>(p), strnlen(reinterpret_cast<const char*>(p), size_t(f.length)));
    case fftByteArray: {
      std::string hex;
      char buffer[4];
      for (int32_t i = 0; i < f.length; ++i) std::snprintf(buffer, sizeof buffer, "%02X", p[i]), hex += buffer;
      return hex;
    }
    default:
      return "<" + std::string(FieldTypeName(f.type)) + ">";
  }
}

// Returns an empty string on success and otherwise a message saying what is wrong with the text.
std::string ParseFieldText(const TffDataDictionary& dictionary, int32_t field, std::string_view text, uint8_t* record) {
  const auto& f = dictionary.Field(field);
  if (text.empty()) {
    dictionary.SetRecordFieldNull(field, record, true);
    return {};
  }
  // Zero filling gives short strings a defined tail. The eight spare bytes hold the widest number
  // stored below, whatever the field's length.
  std::vector<uint8_t> buffer(size_t(f.length) + 8, 0);
  uint8_t* value = buffer.data();
  int64_t n = 0;
  double x = 0;
  auto integer = [&](int64_t low, int64_t high) { return ParseInteger(text, low, high, n); };
  switch (f.type) {
    case fftBoolean:
      if (text == "true" || text == "1")
        value[0] = 1;
      else if (text == "false" || text == "0")
        value[0] = 0;
      else
        return "not a boolean";
      break;
    case fftChar:
      if (text.size() != 1) return "not one character";
      value[0] = uint8_t(text[0]);
      break;
    case fftWideChar:
      if (!integer(0, 65535)) return "not a UTF-16 code unit";
      Store(value, uint16_t(n));
      break;
    case fftByte:
      if (!integer(0, 255)) return "not a byte";
      value[0] = uint8_t(n);
      break;
    case fftWord16:
      if (!integer(0, 65535)) return "not a 16-bit number";
      Store(value, uint16_t(n));
      break;
    case fftWord32:
    case fftAutoInc:
      if (!integer(0, UINT32_MAX)) return "not a 32-bit number";
      Store(value, uint32_t(n));
      break;
    case fftInt8:
      if (!integer(INT8_MIN, INT8_MAX)) return "not an 8-bit number";
      value[0] = uint8_t(int8_t(n));
      break;
    case fftInt16:
      if (!integer(INT16_MIN, INT16_MAX)) return "not a 16-bit number";
      Store(value, int16_t(n));
      break;
    case fftInt32:
      if (!integer(INT32_MIN, INT32_MAX)) return "not a 32-bit number";
      Store(value, int32_t(n));
      break;
    case fftComp:
      if (!integer(INT64_MIN, INT64_MAX)) return "not a 64-bit number";
      Store(value, int64_t(n));
      break;
    case fftSingle:
      if (!ParseFloat(text, x)) return "not a number";
      Store(value, float(x));
      break;
    case fftDouble:
      if (!ParseFloat(text, x)) return "not a number";
      Store(value, x);
      break;
    case fftCurrency:
      if (!ParseMoney(text, n)) return "not an amount with at most four decimals";
      Store(value, n);
      break;
    case fftStDate:
      // The parsed day count starts in 1970 and is rebased here: 1600-01-01 stores 0 and
      // 1600-03-01 stores 60.
      if (!ParseDate(text, n) || n - kStDateEpoch < 0 || n - kStDateEpoch > INT32_MAX)
        return "not a date YYYY-MM-DD from 1600";
      Store(value, int32_t(n - kStDateEpoch));
      break;
    case fftStTime:
      if (!ParseTime(text, n)) return "not a time HH:MM:SS";
      Store(value, int32_t(n));
      break;
    case fftDateTime: {
      int64_t seconds = 0;
      size_t space = text.find(' ');
      // Without a space, find returns npos and substr takes the whole text as the date, leaving
      // the time at midnight.
      if (!ParseDate(text.substr(0, space), n)) return "not a date-time YYYY-MM-DD[ HH:MM:SS]";
      if (space != std::string_view::npos && !ParseTime(text.substr(space + 1), seconds))
        return "not a date-time YYYY-MM-DD[ HH:MM:SS]";
      Store(value, double(n - kDateTimeZero) + kDateTimeOffset + double(seconds) / 86400.0);
      break;
    }
    case fftShortString:
    case fftShortAnsiStr:
      if (text.size() > size_t(f.units)) return "longer than " + std::to_string(f.units) + " characters";
      value[0] = uint8_t(text.size());
      std::memcpy(value + 1, text.data(), text.size());
      break;
    case fftNullString:
    case fftNullAnsiStr:
      if (text.size() > size_t(f.units)) return "longer than " + std::to_string(f.units) + " characters";
      // FormatFieldText stops at the first zero byte, so text after one could not be read back.
      if (text.find('\0') != std::string_view::npos) return "holds a zero byte";
      std::memcpy(value, text.data(), text.size());
      break;
    case fftByteArray: {
      if (text.size() != size_t(f.length) * 2) return "not " + std::to_string(f.length * 2) + " hexadecimal digits";
      for (int32_t i = 0; i < f.length; ++i) {
        unsigned byte;
        if (std::sscanf(std::string(text.substr(size_t(i) * 2, 2)).c_str(), "%2x", &byte) != 1)
          return "not hexadecimal";
        value[i] = uint8_t(byte);
      }
      break;
    }
    default:
      return std::string(FieldTypeName(f.type)) + " values cannot be given as text yet";
  }
  // Reached only when a case has accepted the text. Copies the field's length from the buffer and
  // clears the null flag.
  dictionary.SetRecordField(field, record, value);
  return {};
}

}  // namespace ff
