// Field values as plain text, for the command-line tool's import, export and dumps.
//
// Numbers in C locale form; booleans "true"/"false"; money with up to four decimals; dates
// "YYYY-MM-DD", times "HH:MM:SS", date-times "YYYY-MM-DD[ HH:MM:SS]"; strings as their bytes.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/table/DataDictionary.h"

namespace ff {

// The field's value as text (empty for a null field).
std::string FormatFieldText(const TffDataDictionary& dictionary, int32_t field, const uint8_t* record);

// Stores text into the field (empty text makes it null). Returns an empty string on success,
// otherwise what is wrong with the text.
std::string ParseFieldText(const TffDataDictionary& dictionary, int32_t field, std::string_view text, uint8_t* record);

// Day numbers of the two date encodings and the calendar (proleptic Gregorian).
int64_t DaysFromCivil(int64_t year, unsigned month, unsigned day);
void CivilFromDays(int64_t days, int64_t& year, unsigned& month, unsigned& day);

}  // namespace ff
