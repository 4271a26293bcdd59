// One value of a record as a cell of a file, both ways: the text a stored value is written as,
// and the value a cell's text stands for, checked against its element as the element's entry
// control would check it.
//
//   money     two decimals ("12.50"), 0.00 up to the element's digits ("999999.99" for length 9)
//   quantity  a whole number, 0 up to the element's digits and never beyond 32 bits
//   date      YYYY-MM-DD            time  HH:MM:SS (HH:MM is read too)
//   text, drop-down  one line of at most the element's length; memo: any text
// Cells are UTF-8; tables hold Windows-1252, and a character it cannot store is refused, never
// replaced. An empty cell is an empty value.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "transfer/RecordColumns.h"

namespace ff {
class TField;
}

namespace transfer {

struct CellValue {
  enum class Kind { kEmpty, kText, kWhole, kCents, kDateTime };
  Kind kind = Kind::kEmpty;
  std::string text;    // kText: Windows-1252
  int64_t number = 0;  // kWhole: the quantity; kCents: money in hundredths
  double when = 0;     // kDateTime: the class library's date-time
};

// The cell text of a stored value (UTF-8); "" for an empty one.
std::string FormatCell(const RecordColumn& column, const ff::TField& field);

// The value of a cell for its column, or nothing with what is wrong with it in problem, worded to
// follow the quoted value: "is not a date (YYYY-MM-DD)".
std::optional<CellValue> ParseCell(const RecordColumn& column, std::string_view cell, std::string& problem);

// Writes a checked value into the record's field.
void StoreCell(const CellValue& value, ff::TField& field);

// A cell as messages quote it: in double quotes, line breaks shown as \n, bytes that are not
// UTF-8 as \xNN, and a long value cut short with "...".
std::string QuotedCell(std::string_view cell);

// The cell's text in Windows-1252, or nothing with the problem worded as ParseCell words it.
std::optional<std::string> TableText(std::string_view cell, std::string& problem);

}  // namespace transfer
