/*
 * Converts between the raw bytes of one field in the dataset's active buffer and integers, floats,
 * dates, booleans and text. Reads start at Data, which gives null for a null field, and then
 * decode by the engine type. Writes choose a converter by that type, check range or length, and
 * end in Store, which pads the value to the field's length, puts it in the record and tells the
 * dataset; blob fields go through a stream instead. The converters hand types they don't handle to
 * one another, so a new engine type must be given a direct case somewhere along each chain, or the
 * calls go round in circles.
 */
#include "engine/client/Field.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>

#include "engine/client/DataSet.h"
#include "engine/client/EDatabaseError.h"
#include "engine/common/Exceptions.h"
#include "engine/common/MessageTables.h"

namespace ff {

namespace {

// Copies instead of casting the pointer, because a field may start at any offset in the record and
// need not be aligned for T.
template <typename T>
T Load(const uint8_t* data) {
  T value;
  std::memcpy(&value, data, sizeof value);
  return value;
}

// Booleans, dates and times are left out although they are stored as whole numbers; callers that
// want booleans too test for them separately.
bool IsIntegerType(TffFieldType t) {
  switch (t) {
    case fftByte:
    case fftWord16:
    case fftWord32:
    case fftInt8:
    case fftInt16:
    case fftInt32:
    case fftAutoInc:
    case fftComp:
      return true;
    default:
      return false;
  }
}

// An 80-bit extended value as a double (sign, 15-bit exponent, explicit 64-bit mantissa).
double ExtendedToDouble(const uint8_t* data) {
  uint64_t mantissa = Load<uint64_t>(data);
  uint16_t signExponent = Load<uint16_t>(data + 8);
  int exponent = signExponent & 0x7FFF;
  double sign = (signExponent & 0x8000) ? -1.0 : 1.0;
  if (exponent == 0 && mantissa == 0) return 0.0 * sign;
  if (exponent == 0x7FFF) return sign * std::numeric_limits<double>::infinity();
  // The mantissa is a 64-bit integer whose top bit stands for 1, hence the extra 63. For 2.5 it is
  // 0xA000000000000000, or 1.25 * 2^63, with exponent 16384; scaling by 2^(16384 - 16383 - 63)
  // gives 1.25 * 2 = 2.5.
  return sign * std::ldexp(static_cast<double>(mantissa), exponent - 16383 - 63);
}

void DoubleToExtended(double value, uint8_t* out) {
  uint16_t signExponent = std::signbit(value) ? 0x8000 : 0;
  uint64_t mantissa = 0;
  value = std::fabs(value);
  if (value != 0) {
    int exponent;
    double fraction = std::frexp(value, &exponent);  // value = fraction * 2^exponent, fraction in [0.5, 1)
    mantissa = static_cast<uint64_t>(std::ldexp(fraction, 64));
    // frexp yields a fraction below 1 while the stored form counts from 1, so the exponent drops
    // by one. 2.5 is 0.625 * 2^2, which stores 2 - 1 + 16383 = 16384.
    signExponent |= static_cast<uint16_t>(exponent - 1 + 16383);
  }
  std::memcpy(out, &mantissa, 8);
  std::memcpy(out + 8, &signExponent, 2);
}

// Fifteen significant digits hide binary rounding noise, so 0.1 + 0.2 reads as 0.3, but a double
// that needs 17 digits does not survive a trip through text.
std::string FormatFloat(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.15g", value);
  return buffer;
}

std::string TwoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

}  // namespace

// Keeps a reference to the dataset that owns it, so a field must not outlive that dataset. Storage
// is decoded by engineType_; dataType_ steers AssignValue.
TField::TField(TDataSet& dataset, int32_t fieldNo, std::string name, TFieldType dataType, int32_t size,
               TffFieldType engineType)
    : dataset_(dataset),
      fieldNo_(fieldNo),
      name_(std::move(name)),
      dataType_(dataType),
      size_(size),
      engineType_(engineType) {}

const uint8_t* TField::ReadBuffer() const { return dataset_.ActiveBuffer(); }

// Every change to the record buffer gets its pointer here, so the state check covers all setters.
// In set-key state the pointer leads to the key values, and the field must belong to the current
// index.
uint8_t* TField::WriteBuffer() {
  TDataSetState state = dataset_.State();
  if (state != dsEdit && state != dsInsert && state != dsSetKey)
    throw EDatabaseError("Dataset not in edit or insert mode");
  if (state == dsSetKey && !dataset_.IsKeyField(fieldNo_)) Ffdbbase::Check(res::kDsFieldNotInIndex);
  return dataset_.ActiveBuffer();
}

// The pointer leads straight into the dataset's buffer, so it shows whatever a later move or edit
// puts there; decode it at once and do not keep it.
const uint8_t* TField::Data() const {
  const TffDataDictionary& dict = *dataset_.Dictionary();
  const uint8_t* record = ReadBuffer();
  if (dict.IsRecordFieldNull(fieldNo_, record)) return nullptr;
  return record + dict.GetFieldOffset(fieldNo_);
}

bool TField::IsNull() const {
  if (IsBlob()) {
    const uint8_t* data = Data();
    // A blob field is also null when the 64-bit value kept in the record is zero, even if its null
    // flag is not set.
    return data == nullptr || Load<uint64_t>(data) == 0;
  }
  const uint8_t* data = Data();
  if (data == nullptr) return true;
  // Dates and times that hold no valid value read as empty.
  if (engineType_ == fftStDate || engineType_ == fftStTime) return Load<int32_t>(data) == -1;
  return false;
}

void TField::Clear() {
  const TffDataDictionary& dict = *dataset_.Dictionary();
  dict.SetRecordFieldNull(fieldNo_, WriteBuffer(), true);
  dataset_.FieldChanged(*this);
}

// For values that are well formed but too large or too long; RaiseInvalid is for text that cannot
// be read at all. The two throw different exception classes, which callers may tell apart.
[[noreturn]] void TField::RaiseNotFit(const std::string& value) const {
  constexpr size_t kShown = 40;
  std::string shown = value.size() > kShown ? value.substr(0, kShown) + "..." : value;
  throw EffDatabaseError(res::kTranslateError, std::string(ResultCodeText(res::kTranslateError)) + " Field '" + name_ +
                                                   "', value '" + shown + "'.");
}

[[noreturn]] void TField::RaiseInvalid(const std::string& text, const char* kind) const {
  throw EDatabaseError("'" + text + "' is not a valid " + kind + " value for field '" + name_ + "'");
}

// Cuts off silently whatever exceeds the field's length, so callers check the size first. Shorter
// values are padded with zeros: two bytes in a ten-byte field leave eight zero bytes, and nothing
// of the old value remains.
void TField::Store(const void* bytes, size_t size) {
  const TffDataDictionary& dict = *dataset_.Dictionary();
  const size_t length = static_cast<size_t>(dict.GetFieldLength(fieldNo_));
  // Most fields fit on the stack; this runs for every value a record is given.
  uint8_t small[256];
  std::vector<uint8_t> large;
  uint8_t* value = small;
  if (length > sizeof small) {
    large.resize(length);
    value = large.data();
  }
  std::memset(value, 0, length);
  std::memcpy(value, bytes, std::min(size, length));
  dict.SetRecordField(fieldNo_, WriteBuffer(), value);
  dataset_.FieldChanged(*this);
}

int64_t TField::AsLargeInt() const {
  const uint8_t* d = Data();
  if (d == nullptr) return 0;
  switch (engineType_) {
    case fftBoolean:
      return d[0] ? 1 : 0;
    case fftByte:
      return d[0];
    case fftInt8:
      return static_cast<int8_t>(d[0]);
    case fftWord16:
      return Load<uint16_t>(d);
    case fftInt16:
      return Load<int16_t>(d);
    case fftWord32:
    case fftAutoInc:
      // Unsigned, so 0xFFFFFFFF comes out as 4294967295 and not -1.
      return Load<uint32_t>(d);
    case fftInt32:
    case fftStDate:
    case fftStTime:
      return Load<int32_t>(d);
    case fftComp:
      return Load<int64_t>(d);
    case fftCurrency:
      return std::llround(value::CurrencyFromStored(Load<int64_t>(d)));
    case fftSingle:
    case fftDouble:
    case fftExtended:
    case fftDateTime:
      // Rounds to the nearest whole number with halves away from zero: 2.5 gives 3 and -2.5 gives
      // -3.
      return std::llround(AsFloat());
    default: {
      std::string text = AsString();
      int64_t number = 0;
      auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
      // The whole text must be a number; "12a", " 12" and an empty string all raise.
      if (error != std::errc() || end != text.data() + text.size()) RaiseInvalid(text, "integer");
      return number;
    }
  }
}

// Raises rather than wrapping: a 32-bit unsigned field holding 3000000000 can be read with
// AsLargeInt but not here.
int32_t TField::AsInteger() const {
  int64_t number = AsLargeInt();
  if (number < std::numeric_limits<int32_t>::min() || number > std::numeric_limits<int32_t>::max())
    RaiseNotFit(std::to_string(number));
  return static_cast<int32_t>(number);
}

double TField::AsFloat() const {
  const uint8_t* d = Data();
  if (d == nullptr) return 0;
  switch (engineType_) {
    case fftSingle:
      return Load<float>(d);
    case fftDouble:
      return Load<double>(d);
    case fftExtended:
      return ExtendedToDouble(d);
    case fftCurrency:
      return value::CurrencyFromStored(Load<int64_t>(d));
    case fftStDate:
    case fftStTime:
    case fftDateTime:
      // AsDateTime handles these three types itself. Its default case comes back to AsFloat, so
      // dropping one of them there would make the two call each other forever.
      return AsDateTime();
    default:
      if (IsIntegerType(engineType_) || engineType_ == fftBoolean) return static_cast<double>(AsLargeInt());
      {
        std::string text = AsString();
        char* end = nullptr;
        double number = std::strtod(text.c_str(), &end);
        if (text.empty() || end != text.c_str() + text.size()) RaiseInvalid(text, "floating point");
        return number;
      }
  }
}

double TField::AsCurrency() const { return AsFloat(); }

bool TField::AsBoolean() const {
  const uint8_t* d = Data();
  if (d == nullptr) return false;
  if (engineType_ == fftBoolean) return d[0] != 0;
  if (IsIntegerType(engineType_)) return AsLargeInt() != 0;
  // Other types are judged by their text, which must match one of the listed spellings exactly.
  // Empty text is false; "1" or "yes" raises.
  std::string text = AsString();
  if (text == "True" || text == "TRUE" || text == "true" || text == "T" || text == "Y") return true;
  if (text == "False" || text == "FALSE" || text == "false" || text == "F" || text == "N" || text.empty()) return false;
  RaiseInvalid(text, "boolean");
}

value::TDateTime TField::AsDateTime() const {
  const uint8_t* d = Data();
  if (d == nullptr) return 0;
  switch (engineType_) {
    case fftStDate: {
      int32_t day = Load<int32_t>(d);
      // The marker for no date reads as 0, the same result as a null field; use IsNull to tell it
      // from a real zero.
      return day == value::kNoStDate ? 0 : value::DateTimeFromStDate(day);
    }
    case fftStTime: {
      int32_t seconds = Load<int32_t>(d);
      return seconds == value::kNoStTime ? 0 : value::DateTimeFromStTime(seconds);
    }
    case fftDateTime:
      return value::DateTimeFromStored(Load<double>(d));
    default:
      return AsFloat();
  }
}

std::string TField::AsString() const {
  if (IsBlob()) {
    if (IsNull()) return {};
    // The cast is needed because CreateBlobStream takes a non-const field; the stream is opened
    // for reading only.
    return dataset_.CreateBlobStream(const_cast<TField&>(*this), TBlobStreamMode::bmRead)->ReadAll();
  }
  const uint8_t* d = Data();
  if (d == nullptr) return {};
  const int32_t length = dataset_.Dictionary()->GetFieldLength(fieldNo_);
  switch (engineType_) {
    case fftBoolean:
      return d[0] ? "True" : "False";
    case fftChar:
      return std::string(1, static_cast<char>(d[0]));
    case fftShortString:
    case fftShortAnsiStr: {
      // The first byte holds the length. It is capped at the field's room, so a length byte of 200
      // in an 11-byte field yields 10 characters and does not read into the next field.
      size_t n = std::min<size_t>(d[0], static_cast<size_t>(length - 1));
      return std::string(reinterpret_cast<const char*>(d + 1), n);
    }
    case fftNullString:
    case fftNullAnsiStr: {
      const char* text = reinterpret_cast<const char*>(d);
      // The search for the terminator stops at the field's end, so text that fills the field
      // completely still reads correctly.
      return std::string(text, strnlen(text, static_cast<size_t>(length)));
    }
    case fftByteArray:
      // Returns the full field length, including the zeros Store padded with, so a short value
      // comes back longer than it was set.
      return std::string(reinterpret_cast<const char*>(d), static_cast<size_t>(length));
    case fftWideChar:
    case fftWideString: {
      // Code units that fit one byte come through; others are refused rather than mangled.
      std::string text;
      for (int32_t i = 0; i + 1 < length; i += 2) {
        uint16_t unit = Load<uint16_t>(d + i);
        if (unit == 0) break;
        if (unit > 0xFF) RaiseNotFit("U+" + std::to_string(unit));
        text += static_cast<char>(unit);
        if (engineType_ == fftWideChar) break;
      }
      return text;
    }
    case fftStDate: {
      if (IsNull()) return {};
      auto p = value::DecodeDateTime(AsDateTime());
      // Year, month and day in the order SetAsString parses, so this text can be assigned back to
      // a date field.
      return std::to_string(p.year) + "-" + TwoDigits(p.month) + "-" + TwoDigits(p.day);
    }
    case fftStTime: {
      if (IsNull()) return {};
      auto p = value::DecodeDateTime(AsDateTime());
      return TwoDigits(p.hour) + ":" + TwoDigits(p.minute) + ":" + TwoDigits(p.second);
    }
    case fftDateTime: {
      auto p = value::DecodeDateTime(AsDateTime());
      return std::to_string(p.year) + "-" + TwoDigits(p.month) + "-" + TwoDigits(p.day) + " " + TwoDigits(p.hour) +
             ":" + TwoDigits(p.minute) + ":" + TwoDigits(p.second);
    }
    case fftSingle:
    case fftDouble:
    case fftExtended:
    case fftCurrency:
      return FormatFloat(AsFloat());
    default:
      // Only types that AsLargeInt converts directly may get here, since its own default case
      // calls AsString.
      return std::to_string(AsLargeInt());
  }
}

void TField::StoreInteger(int64_t n) {
  // Runs before Store in each case, so a refused number leaves the record unchanged.
  auto fits = [&](int64_t low, int64_t high) {
    if (n < low || n > high) RaiseNotFit(std::to_string(n));
  };
  switch (engineType_) {
    case fftBoolean: {
      uint8_t b = n != 0;
      Store(&b, 1);
      return;
    }
    case fftByte: {
      fits(0, 255);
      uint8_t v = static_cast<uint8_t>(n);
      Store(&v, 1);
      return;
    }
    case fftInt8: {
      fits(-128, 127);
      int8_t v = static_cast<int8_t>(n);
      Store(&v, 1);
      return;
    }
    case fftWord16: {
      fits(0, 65535);
      uint16_t v = static_cast<uint16_t>(n);
      Store(&v, 2);
      return;
    }
    case fftInt16: {
      fits(-32768, 32767);
      int16_t v = static_cast<int16_t>(n);
      Store(&v, 2);
      return;
    }
    case fftWord32:
    case fftAutoInc: {
      fits(0, 4294967295LL);
      uint32_t v = static_cast<uint32_t>(n);
      Store(&v, 4);
      return;
    }
    case fftInt32: {
      fits(INT32_MIN, INT32_MAX);
      int32_t v = static_cast<int32_t>(n);
      Store(&v, 4);
      return;
    }
    case fftComp:
      Store(&n, 8);
      return;
    default:
      // Floating, currency and date types take the number as a double. A single-character field
      // ends up in StoreString by way of StoreFloat, so 7 is stored as "7" while 12 is refused as
      // too long.
      StoreFloat(static_cast<double>(n));
      return;
  }
}

void TField::StoreFloat(double number) {
  switch (engineType_) {
    case fftSingle: {
      float v = static_cast<float>(number);
      Store(&v, 4);
      return;
    }
    case fftDouble:
      Store(&number, 8);
      return;
    case fftExtended: {
      uint8_t v[10];
      DoubleToExtended(number, v);
      Store(v, 10);
      return;
    }
    case fftCurrency: {
      auto stored = value::CurrencyToStored(number);
      if (!stored) RaiseNotFit(FormatFloat(number));
      Store(&*stored, 8);
      return;
    }
    case fftStDate:
    case fftStTime:
    case fftDateTime:
      SetAsDateTime(number);
      return;
    default:
      if (IsIntegerType(engineType_) || engineType_ == fftBoolean) {
        // The limit lies a little under 2^63, about 9.223e18, so llround cannot overflow; NaN and
        // infinity are refused as well.
        if (!std::isfinite(number) || number > 9.2e18 || number < -9.2e18) RaiseNotFit(FormatFloat(number));
        StoreInteger(std::llround(number));
        return;
      }
      StoreString(FormatFloat(number));
  }
}

void TField::StoreString(const std::string& bytes) {
  const int32_t length = dataset_.Dictionary()->GetFieldLength(fieldNo_);
  switch (engineType_) {
    case fftChar:
      if (bytes.size() > 1) RaiseNotFit(bytes);
      Store(bytes.data(), bytes.size());
      return;
    case fftShortString:
    case fftShortAnsiStr: {
      // One byte of the field is taken by the length, so an 11-byte field holds at most 10
      // characters.
      if (static_cast<int32_t>(bytes.size()) > length - 1) RaiseNotFit(bytes);
      std::string value(1, static_cast<char>(bytes.size()));
      value += bytes;
      Store(value.data(), value.size());
      return;
    }
    case fftNullString:
    case fftNullAnsiStr:
      if (static_cast<int32_t>(bytes.size()) > length - 1) RaiseNotFit(bytes);
      Store(bytes.data(), bytes.size());  // the rest of the field stays zero
      return;
    case fftByteArray:
      if (static_cast<int32_t>(bytes.size()) > length) RaiseNotFit(bytes);
      Store(bytes.data(), bytes.size());
      return;
    case fftWideChar:
    case fftWideString: {
      // Each byte becomes a two-byte unit, and a wide string also keeps two bytes for its
      // terminator: a 22-byte field takes 10 characters and refuses 11.
      if (static_cast<int32_t>(bytes.size()) * 2 > length - (engineType_ == fftWideString ? 2 : 0)) RaiseNotFit(bytes);
      std::vector<uint16_t> units(bytes.begin(), bytes.end());
      // Where char is signed, byte 0xE9 was widened to 0xFFE9; this brings it back to 0x00E9,
      // which AsString can read again.
      for (auto& u : units) u = static_cast<uint8_t>(u);
      Store(units.data(), units.size() * 2);
      return;
    }
    default:
      break;
  }
}

void TField::AssignValue(const TField& source) {
  // Tested first, because the typed getters turn null into 0, false or empty text, and the copy
  // would then hold a real value.
  if (source.IsNull()) {
    Clear();
    return;
  }
  // The target's type picks the conversion, not the source's: a string field holding "12" is
  // parsed when assigned to an integer field, and raises if it is not a number.
  switch (dataType_) {
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc:
    case ftLargeint:
      SetAsLargeInt(source.AsLargeInt());
      break;
    case ftBoolean:
      SetAsBoolean(source.AsBoolean());
      break;
    case ftFloat:
    case ftBCD:
      SetAsFloat(source.AsFloat());
      break;
    case ftCurrency:
      SetAsCurrency(source.AsCurrency());
      break;
    case ftDate:
    case ftTime:
    case ftDateTime:
      SetAsDateTime(source.AsDateTime());
      break;
    default:
      SetAsString(source.AsString());
      break;
  }
}

void TField::SetAsString(const std::string& text) {
  if (IsBlob()) {
    auto stream = dataset_.CreateBlobStream(*this, TBlobStreamMode::bmWrite);
    stream->WriteAll(text);
    return;
  }
  // Comes before the test for empty text: a string field stores an empty string as a value, while
  // the types further down become null.
  if (IsStringType(engineType_) || engineType_ == fftChar || engineType_ == fftWideChar ||
      engineType_ == fftByteArray) {
    StoreString(text);
    return;
  }
  if (text.empty()) {
    Clear();
    return;
  }
  switch (engineType_) {
    case fftBoolean:
      SetAsBoolean(text == "True" || text == "TRUE" || text == "true" || text == "T" || text == "Y");
      return;
    case fftStDate:
    case fftStTime:
    case fftDateTime: {
      int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
      std::optional<value::TDateTime> when;
      // Two matched numbers are enough, so "14:30" means 14:30:00. The date 1899-12-30 is day zero
      // of TDateTime, which leaves only the time of day in the value.
      if (engineType_ == fftStTime && std::sscanf(text.c_str(), "%d:%d:%d", &h, &mi, &s) >= 2)
        when = value::EncodeDateTime(1899, 12, 30, h, mi, s);
      else if (std::sscanf(text.c_str(), "%d-%d-%d %d:%d:%d", &y, &mo, &d, &h, &mi, &s) >= 3)
        when = value::EncodeDateTime(y, mo, d, h, mi, s);
      if (!when) RaiseInvalid(text, "date and time");
      SetAsDateTime(*when);
      return;
    }
    default:
      break;
  }
  if (IsIntegerType(engineType_)) {
    int64_t number = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    // Digits too many for 64 bits are a valid number that does not fit, so they get the other
    // error than "12x" does. A number such as 300 for a byte field passes here and is refused by
    // StoreInteger.
    if (error == std::errc::result_out_of_range) RaiseNotFit(std::string(text));
    if (error != std::errc() || end != text.data() + text.size()) RaiseInvalid(text, "integer");
    StoreInteger(number);
    return;
  }
  char* end = nullptr;
  double number = std::strtod(text.c_str(), &end);
  // Empty text was turned into null above, so here it is enough to check that the whole text was
  // consumed.
  if (end != text.c_str() + text.size()) RaiseInvalid(text, "floating point");
  StoreFloat(number);
}

void TField::SetAsLargeInt(int64_t number) {
  // String fields get the integer's own digits. By way of a double, 1234567890123456789 would be
  // stored as "1.23456789012346e+18".
  if (IsStringType(engineType_)) {
    StoreString(std::to_string(number));
    return;
  }
  StoreInteger(number);
}

void TField::SetAsFloat(double number) {
  if (IsStringType(engineType_)) {
    StoreString(FormatFloat(number));
    return;
  }
  StoreFloat(number);
}

void TField::SetAsCurrency(double amount) { SetAsFloat(amount); }

void TField::SetAsBoolean(bool flag) {
  if (IsStringType(engineType_)) {
    StoreString(flag ? "True" : "False");
    return;
  }
  StoreInteger(flag ? 1 : 0);
}

void TField::SetAsDateTime(value::TDateTime when) {
  switch (engineType_) {
    case fftStDate: {
      int32_t day = value::StDateFromDateTime(when);
      Store(&day, 4);
      return;
    }
    case fftStTime: {
      int32_t seconds = value::StTimeFromDateTime(when);
      Store(&seconds, 4);
      return;
    }
    case fftDateTime: {
      double stored = value::StoredDateTime(when);
      Store(&stored, 8);
      return;
    }
    default:
      // Fields that are not dates receive the plain day count: 36526.5 goes into a string field as
      // "36526.5". AssignValue from a date field to a string field uses AsString instead and
      // stores readable date text.
      SetAsFloat(when);
      return;
  }
}

}  // namespace ff
