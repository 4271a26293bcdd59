/*
 * Converts dates, times and currency between the engine's stored forms and the doubles that
 * datasets use. Calendar dates pass through a day count relative to 1970, which EncodeDateTime and
 * DecodeDateTime shift to the date-time epoch. The functions are pure; those that can meet an
 * impossible value return an empty optional.
 */
#include "engine/client/FieldValue.h"

#include <cmath>

namespace ff::value {

namespace {
constexpr int64_t kDateTimeEpochFromUnix = -25569;  // 1899-12-30 relative to 1970-01-01
}

// The well-known era-based civil calendar conversion; exact for every proleptic Gregorian date.
int64_t DaysFromCivil(int year, unsigned month, unsigned day) {
  // The year is counted from March, so January and February belong to the year before and a leap
  // day falls at its end.
  year -= month <= 2;
  // Division truncates toward zero, so negative years are shifted first to get the floor: year -1
  // lies in era -1, not 0.
  const int64_t era = (year >= 0 ? year : year - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(year - era * 400);
  const unsigned doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // For 1 January 1970 the year becomes 1969, era 4, yoe 369, doy 306 and doe 135080; 4 * 146097 +
  // 135080 - 719468 = 0.
  return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

void CivilFromDays(int64_t days, int& year, unsigned& month, unsigned& day) {
  days += 719468;
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(days - era * 146097);
  // Takes out the leap days gathered so far, so that dividing by 365 cannot run into the next year
  // on the last day of a leap cycle.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  day = doy - (153 * mp + 2) / 5 + 1;
  // mp counts from March as 0, so 10 and 11 are January and February; the next line gives those
  // two the following calendar year.
  month = mp < 10 ? mp + 3 : mp - 9;
  year = static_cast<int>(yoe + era * 400 + (month <= 2));
}

bool IsValidDate(int year, int month, int day) {
  // The month is checked before it indexes kDays.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

// Truncation toward zero takes the day correctly before the epoch as well: -1.25 means day -1 at
// 06:00, giving 109570.
int32_t StDateFromDateTime(TDateTime value) { return static_cast<int32_t>(std::trunc(value)) + kStDateToDateTime; }

TDateTime DateTimeFromStDate(int32_t day) { return static_cast<double>(day - kStDateToDateTime); }

int32_t StTimeFromDateTime(TDateTime value) {
  double fraction = std::fabs(value - std::trunc(value));
  int32_t seconds = static_cast<int32_t>(std::lround(fraction * 86400.0));
  // A fraction such as 0.999999 rounds to 86400, which would be midnight of the next day; the cap
  // keeps the time within its own day.
  return seconds >= 86400 ? 86399 : seconds;
}

TDateTime DateTimeFromStTime(int32_t seconds) { return seconds / 86400.0; }

double StoredDateTime(TDateTime value) { return value + kDateTimeStoredOffset; }

TDateTime DateTimeFromStored(double stored) { return stored - kDateTimeStoredOffset; }

std::optional<int64_t> CurrencyToStored(double amount) {
  double scaled = std::round(amount * 10000.0);
  // The check comes before the cast, which is undefined for a value out of range. The upper bound
  // is 2^63 and is excluded, while -2^63 still fits.
  if (!std::isfinite(scaled) || scaled >= 9.2233720368547758e18 || scaled < -9.2233720368547758e18) return std::nullopt;
  return static_cast<int64_t>(scaled);
}

double CurrencyFromStored(int64_t stored) { return static_cast<double>(stored) / 10000.0; }

std::optional<TDateTime> EncodeDateTime(int year, int month, int day, int hour, int minute, int second) {
  if (!IsValidDate(year, month, day)) return std::nullopt;
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59) return std::nullopt;
  // Subtracting the negative epoch adds 25569, so 1 January 1970 becomes 25569.
  double days = static_cast<double>(DaysFromCivil(year, month, day) - kDateTimeEpochFromUnix);
  double fraction = (hour * 3600 + minute * 60 + second) / 86400.0;
  // Before the epoch the class library keeps the time as a positive fraction after the minus sign.
  return days >= 0 ? days + fraction : days - fraction;
}

// Reverses EncodeDateTime: -1.25 has whole part -1 and fraction 0.25, which is 29 December 1899,
// 06:00. Between -1 and 0 the sign has no effect, so -0.25 and 0.25 decode alike.
DateTimeParts DecodeDateTime(TDateTime value) {
  double whole = std::trunc(value);
  double fraction = std::fabs(value - whole);
  int32_t seconds = static_cast<int32_t>(std::lround(fraction * 86400.0));
  if (seconds >= 86400) seconds = 86399;
  int year;
  unsigned month, day;
  CivilFromDays(static_cast<int64_t>(whole) + kDateTimeEpochFromUnix, year, month, day);
  return {year, static_cast<int>(month), static_cast<int>(day), seconds / 3600, seconds / 60 % 60, seconds % 60};
}

}  // namespace ff::value
