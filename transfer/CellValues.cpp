/*
 * Converts record values to and from UTF-8 cell text. On the way in, ParseCell picks a parser by
 * the column's kind and returns a CellValue, which StoreCell can then write to a field; on the way
 * out, FormatCell goes straight from the field to text. The parsers share one protocol: an empty
 * optional means the cell is refused and problem says why, while an empty cell is a value of its
 * own and not a failure.
 */
#include "transfer/CellValues.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <limits>

#include "engine/client/Field.h"
#include "engine/client/FieldValue.h"
#include "inventory/ElementKind.h"
#include "platform/Win1252.h"

namespace transfer {

namespace {

namespace value = ff::value;
using inventory::TElementKind;

// Counted in characters, not bytes, so a cut never falls inside a UTF-8 sequence.
constexpr size_t kQuotedCellLimit = 60;
// Beyond these, a money amount in hundredths or a quantity no longer fits what the fields store.
constexpr int kMaxMoneyWholeDigits = 13;
constexpr int kMaxQuantityDigits = 10;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view TrimBlanks(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// The number made of digits, if it is only digits and no more than maxDigits of them (leading
// zeros aside).
std::optional<int64_t> Digits(std::string_view digits, int maxDigits) {
  // An empty part is refused here, so callers that allow a missing part must test for it first, as
  // ParseMoney does.
  if (digits.empty()) return std::nullopt;
  for (char c : digits)
    if (!IsDigit(c)) return std::nullopt;
  while (digits.size() > 1 && digits.front() == '0') digits.remove_prefix(1);
  if (static_cast<int>(digits.size()) > maxDigits) return std::nullopt;
  int64_t number = 0;
  // The result needs no check: the text is known to be digits, and the callers' limits of at most
  // 13 digits stay far below what 64 bits hold.
  std::from_chars(digits.data(), digits.data() + digits.size(), number);
  return number;
}

// "999999.99" for whole digits 6.
std::string MoneyHigh(int wholeDigits) { return std::string(static_cast<size_t>(wholeDigits), '9') + ".99"; }

// Works on the text in whole hundredths, so no rounding enters before the value is stored. "12.5"
// gives 12 units and 50 hundredths, hence 1250; ".5" gives 50. "12.", "." and "12.345" are
// refused, and so is a sign, because Digits takes nothing but digits.
std::optional<CellValue> ParseMoney(const RecordColumn& column, std::string_view text, std::string& problem) {
  // The length counts the decimal point and the two decimals.
  const int wholeDigits = std::clamp(column.length - 3, 0, kMaxMoneyWholeDigits);
  // Set before the checks so that each early return already carries the message; it is cleared
  // once the amount is accepted. The other number and date parsers do the same.
  problem = "is not an amount of money from 0.00 to " + MoneyHigh(wholeDigits);
  const size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  const std::string_view decimals = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
  if (decimals.size() > 2 || (point != std::string_view::npos && decimals.empty())) return std::nullopt;
  // A missing whole part counts as 0 only when decimals follow.
  std::optional<int64_t> units = whole.empty() && !decimals.empty() ? 0 : Digits(whole, wholeDigits);
  std::optional<int64_t> hundredths = decimals.empty() ? 0 : Digits(decimals, 2);
  if (!units || !hundredths) return std::nullopt;
  // A single decimal stands for tenths: the 5 of "12.5" becomes 50 hundredths.
  if (decimals.size() == 1) *hundredths *= 10;
  problem.clear();
  return CellValue{CellValue::Kind::kCents, {}, *units * 100 + *hundredths, 0};
}

std::optional<CellValue> ParseQuantity(const RecordColumn& column, std::string_view text, std::string& problem) {
  const int digits = std::clamp(column.length, 1, kMaxQuantityDigits);
  // The digit count alone is not enough for ten digits: 9999999999 is cut to 2147483647, the most
  // a 32-bit field holds. A length of 3 gives 999.
  const int64_t high =
      std::min<int64_t>(std::stoll(std::string(static_cast<size_t>(digits), '9')), std::numeric_limits<int32_t>::max());
  problem = "is not a quantity from 0 to " + std::to_string(high);
  std::optional<int64_t> number = Digits(text, digits);
  if (!number || *number > high) return std::nullopt;
  problem.clear();
  return CellValue{CellValue::Kind::kWhole, {}, *number, 0};
}

// Splits "a<sep>b<sep>c" into one number per width; a width of 0 takes one or two digits. The
// caller has counted the separators.
bool SplitNumbers(std::string_view text, char separator, std::initializer_list<size_t> widths, int* out) {
  size_t i = 0;
  for (size_t width : widths) {
    // The last part takes all the remaining text, so a surplus separator would land in it and be
    // refused by Digits.
    const bool last = i + 1 == widths.size();
    const size_t end = last ? text.size() : text.find(separator);
    if (end == std::string_view::npos) return false;
    const std::string_view part = text.substr(0, end);
    // Width 0 sets only the upper bound of two characters; an empty part is caught by Digits
    // below. A limit of 4 digits there covers the widest part asked for.
    if (width == 0 ? part.size() > 2 : part.size() != width) return false;
    std::optional<int64_t> number = Digits(part, 4);
    if (!number) return false;
    out[i++] = static_cast<int>(*number);
    if (!last) text.remove_prefix(end + 1);
  }
  return true;
}

// Month and day may have one digit, the year must have four: "2024-2-9" is read as 2024, 2, 9, but
// "24-02-09" is refused.
std::optional<CellValue> ParseDate(std::string_view text, std::string& problem) {
  problem = "is not a date (YYYY-MM-DD)";
  int parts[3];
  if (std::count(text.begin(), text.end(), '-') != 2 || !SplitNumbers(text, '-', {4, 0, 0}, parts)) return std::nullopt;
  // Year 0000 passes the digit checks, so it is stopped before encoding; whether the month has
  // such a day is left to EncodeDateTime.
  std::optional<value::TDateTime> when =
      parts[0] >= 1 ? value::EncodeDateTime(parts[0], parts[1], parts[2]) : std::nullopt;
  if (!when) return std::nullopt;
  problem.clear();
  return CellValue{CellValue::Kind::kDateTime, {}, 0, *when};
}

std::optional<CellValue> ParseTime(std::string_view text, std::string& problem) {
  problem = "is not a time of day (HH:MM:SS)";
  // The zeros matter for HH:MM, where SplitNumbers fills just two entries and the seconds stay 0:
  // "9:05" becomes 9, 5, 0.
  int parts[3] = {0, 0, 0};
  const auto colons = std::count(text.begin(), text.end(), ':');
  const bool split = colons == 2   ? SplitNumbers(text, ':', {0, 2, 2}, parts)
                     : colons == 1 ? SplitNumbers(text, ':', {0, 2}, parts)
                                   : false;
  if (!split || parts[0] > 23 || parts[1] > 59 || parts[2] > 59) return std::nullopt;
  // 1899-12-30 is day zero of the date-time type, so the result is the bare fraction of a day with
  // no date in it.
  std::optional<value::TDateTime> when = value::EncodeDateTime(1899, 12, 30, parts[0], parts[1], parts[2]);
  if (!when) return std::nullopt;
  problem.clear();
  return CellValue{CellValue::Kind::kDateTime, {}, 0, *when};
}

std::optional<CellValue> ParseText(const RecordColumn& column, std::string_view cell, std::string& problem) {
  std::optional<std::string> text = TableText(cell, problem);
  if (!text) return std::nullopt;
  // Memos skip both the line break and the length check.
  if (column.kind != inventory::ekMemo) {
    if (text->find_first_of("\r\n") != std::string::npos) {
      problem = "holds a line break, which a one-line element cannot show";
      return std::nullopt;
    }
    // Measured after conversion, where one byte is one character. An "é" takes two bytes in the
    // UTF-8 cell but counts as one here.
    if (static_cast<int>(text->size()) > column.length) {
      problem = "is longer than the " + std::to_string(column.length) + " characters the element holds";
      return std::nullopt;
    }
  }
  return CellValue{CellValue::Kind::kText, std::move(*text), 0, 0};
}

std::string TwoDigits(int n) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", n);
  return text;
}

}  // namespace

// On failure problem is filled in; on success it is left as the caller passed it.
std::optional<std::string> TableText(std::string_view cell, std::string& problem) {
  char32_t bad = 0;
  std::optional<std::string> text = platform::Utf8ToWin1252(cell, &bad);
  if (!text) {
    char name[16];
    std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(bad));
    // The converter reports U+FFFD for malformed input, but a file may also really contain that
    // character. Finding its three UTF-8 bytes in the cell tells the two apart, so the advice to
    // save as UTF-8 is given only when they are absent.
    const bool isReplacementChar = bad == 0xFFFD && cell.find("\xEF\xBF\xBD") != std::string_view::npos;
    problem = bad == 0xFFFD && !isReplacementChar
                  ? "is not UTF-8 text (save the file as UTF-8)"
                  : "holds the character " + std::string(name) + ", which the tables cannot store";
    return std::nullopt;
  }
  if (text->find('\0') != std::string::npos) {
    problem = "holds a NUL character, which the tables cannot store";
    return std::nullopt;
  }
  return text;
}

std::optional<CellValue> ParseCell(const RecordColumn& column, std::string_view cell, std::string& problem) {
  problem.clear();
  const bool isText =
      column.kind == inventory::ekText || column.kind == inventory::ekMemo || column.kind == inventory::ekDropDown;
  // Text is handled before trimming, so its leading and trailing blanks are kept. An empty text
  // cell gives kText with an empty string, which StoreCell writes as a string instead of clearing
  // the field.
  if (isText) return cell.empty() ? CellValue{CellValue::Kind::kText, {}, 0, 0} : ParseText(column, cell, problem);
  const std::string_view text = TrimBlanks(cell);
  // For the other kinds a cell of blanks is an empty value. The optional is filled, with kind
  // kEmpty, which callers must not confuse with a refusal.
  if (text.empty()) return CellValue{};
  switch (column.kind) {
    case inventory::ekMoney:
      return ParseMoney(column, text, problem);
    case inventory::ekQuantity:
      return ParseQuantity(column, text, problem);
    case inventory::ekDate:
      return ParseDate(text, problem);
    case inventory::ekTime:
      return ParseTime(text, problem);
    default:
      problem = "belongs to an element the tables have no column for";
      return std::nullopt;
  }
}

void StoreCell(const CellValue& value, ff::TField& field) {
  switch (value.kind) {
    case CellValue::Kind::kEmpty:
      field.Clear();
      break;
    case CellValue::Kind::kText:
      field.SetAsString(value.text);
      break;
    case CellValue::Kind::kWhole:
      // The narrowing loses nothing for a value from ParseQuantity, which stops at the 32-bit
      // maximum.
      field.SetAsInteger(static_cast<int32_t>(value.number));
      break;
    case CellValue::Kind::kCents:
      // Dividing by 100.0 keeps the decimals: 1250 is stored as 12.5, where an integer division
      // would give 12.
      field.SetAsCurrency(static_cast<double>(value.number) / 100.0);
      break;
    case CellValue::Kind::kDateTime:
      field.SetAsDateTime(value.when);
      break;
  }
}

std::string FormatCell(const RecordColumn& column, const ff::TField& field) {
  if (field.IsNull()) return {};
  switch (column.kind) {
    case inventory::ekMoney: {
      // The stored integer counts ten-thousandths: 12.345 is 123450, and adding 50 before dividing
      // by 100 gives 1235, written "12.35".
      const int64_t stored = value::CurrencyToStored(field.AsCurrency()).value_or(0);
      // Hundredths, rounded half away from zero as the entry control shows them.
      const int64_t cents = (stored >= 0 ? stored + 50 : stored - 50) / 100;
      // The sign is printed apart from the digits because it would vanish when the whole part is
      // 0: -5 hundredths has magnitude 5 and is written "-0.05". Negating as unsigned also avoids
      // overflow at the most negative value.
      const uint64_t magnitude = cents < 0 ? uint64_t(0) - uint64_t(cents) : uint64_t(cents);
      char text[32];
      std::snprintf(text, sizeof text, "%s%llu.%02u", cents < 0 ? "-" : "",
                    static_cast<unsigned long long>(magnitude / 100), static_cast<unsigned>(magnitude % 100));
      return text;
    }
    case inventory::ekQuantity:
      return std::to_string(field.AsInteger());
    case inventory::ekDate: {
      const value::DateTimeParts p = value::DecodeDateTime(field.AsDateTime());
      char text[24];
      std::snprintf(text, sizeof text, "%04d-%02d-%02d", p.year, p.month, p.day);
      return text;
    }
    case inventory::ekTime: {
      const value::DateTimeParts p = value::DecodeDateTime(field.AsDateTime());
      return TwoDigits(p.hour) + ":" + TwoDigits(p.minute) + ":" + TwoDigits(p.second);
    }
    default:
      return platform::Win1252ToUtf8(field.AsString());
  }
}

// Walks the cell one character at a time, passing complete UTF-8 sequences through and escaping
// single bytes that do not form one.
std::string QuotedCell(std::string_view cell) {
  std::string out = "\"";
  size_t shown = 0;
  for (size_t i = 0; i < cell.size(); ++shown) {
    // Tested before a character is added, so a cell of exactly 60 characters is shown whole and
    // "..." appears only when a 61st exists.
    if (shown == kQuotedCellLimit) {
      out += "...";
      break;
    }
    const unsigned char c = static_cast<unsigned char>(cell[i]);
    // The lead byte's high bits give the sequence length; 0 marks a byte that cannot start a
    // character.
    size_t length = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    bool valid = length > 0 && i + length <= cell.size();
    for (size_t k = 1; valid && k < length; ++k) valid = (static_cast<unsigned char>(cell[i + k]) >> 6) == 0x2;
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += '\t';
    } else if (!valid || c < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
      out += escaped;
    } else {
      out.append(cell.substr(i, length));
    }
    // After a bad byte only that byte is skipped, so a valid character right behind it is still
    // recognised.
    i += valid ? length : 1;
  }
  return out + "\"";
}

}  // namespace transfer
