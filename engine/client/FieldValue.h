// Conversions between the engine's stored values and the values datasets hand out.
//
// Dates and times cross as the class library's date-time: a double counting days since
// 30 December 1899, the time of day as its fraction. Currency crosses as a double of the amount;
// the engine stores it times 10000.
#pragma once

#include <cstdint>
#include <optional>

namespace ff::value {

using TDateTime = double;

// Days between 1 January 1600 (engine day 0) and 30 December 1899 (date-time 0).
constexpr int32_t kStDateToDateTime = 109571;
// The engine's fftDateTime counts days since 1 January 0001.
constexpr double kDateTimeStoredOffset = 693594.0;
constexpr int32_t kNoStDate = -1;
constexpr int32_t kNoStTime = -1;

// Day count of a calendar date relative to 1 January 1970 (proleptic Gregorian).
int64_t DaysFromCivil(int year, unsigned month, unsigned day);
void CivilFromDays(int64_t days, int& year, unsigned& month, unsigned& day);
bool IsValidDate(int year, int month, int day);

int32_t StDateFromDateTime(TDateTime value);
TDateTime DateTimeFromStDate(int32_t day);
int32_t StTimeFromDateTime(TDateTime value);  // seconds since midnight, rounded
TDateTime DateTimeFromStTime(int32_t seconds);
double StoredDateTime(TDateTime value);
TDateTime DateTimeFromStored(double stored);

// Currency times 10000, rounded half away from zero; nothing when it does not fit 64 bits.
std::optional<int64_t> CurrencyToStored(double amount);
double CurrencyFromStored(int64_t stored);

// A date-time from its parts; nothing for an impossible date or time.
std::optional<TDateTime> EncodeDateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
struct DateTimeParts {
  int year, month, day, hour, minute, second;
};
DateTimeParts DecodeDateTime(TDateTime value);

}  // namespace ff::value
