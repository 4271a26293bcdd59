/*
 * Holds the rules for field sizes, value ranges and record layout, and the code that reads and
 * writes records by them. A field list assigns offsets as fields are added, and NewSqlRecord sizes
 * a buffer from the finished schema. The setters then store a value and clear its null flag, while
 * SqlRecordReader checks the buffer length once and each field's bounds on access. Multi-byte
 * integers are stored low byte first.
 */
#include "engine/sql/SqlTableSchema.h"

#include <algorithm>
#include <cstring>

#include "engine/sql/SqlErrors.h"
#include "platform/Win1252.h"

namespace ff::sql {

// Relies on the integer type codes being consecutive, from kByte to kAutoInc.
bool IsSqlIntegerType(int type) { return (type >= fft::kByte && type <= fft::kAutoInc); }

// kWideString lies just outside this range, so wide strings do not count as strings here.
bool IsSqlStringType(int type) { return type >= fft::kShortString && type <= fft::kNullAnsiStr; }

int SqlFieldLength(int type, int units) {
  switch (type) {
    case fft::kBoolean:
    case fft::kChar:
    case fft::kByte:
    case fft::kInt8:
      return 1;
    case fft::kWideChar:
    case fft::kWord16:
    case fft::kInt16:
      return 2;
    case fft::kWord32:
    case fft::kInt32:
    case fft::kAutoInc:
    case fft::kSingle:
    case fft::kStDate:
    case fft::kStTime:
      return 4;
    case fft::kExtended:
      return 10;
    case fft::kByteArray:
      return units;
    case fft::kShortString:
    case fft::kShortAnsiStr:
    case fft::kNullString:
    case fft::kNullAnsiStr:
      // The extra byte holds the length prefix or the terminating zero.
      return units + 1;
    case fft::kWideString:
      // Two bytes per character plus a two-byte terminator.
      return units * 2 + 2;
    default:
      // Doubles, comp, currency, date-times and the BLOB types are 8 bytes.
      if ((type >= fft::kDouble && type <= fft::kBlobFile) && type != fft::kExtended) return 8;
      return 0;
  }
}

int64_t SqlIntegerTypeMin(int type) {
  switch (type) {
    case fft::kInt8:
      return -128;
    case fft::kInt16:
      return -32768;
    case fft::kInt32:
      return INT32_MIN;
    // The unsigned types, kAutoInc among them, start at zero.
    default:
      return 0;
  }
}

int64_t SqlIntegerTypeMax(int type) {
  switch (type) {
    case fft::kByte:
      return 255;
    case fft::kWord16:
      return 65535;
    case fft::kInt8:
      return 127;
    case fft::kInt16:
      return 32767;
    case fft::kInt32:
      return INT32_MAX;
    default:
      return UINT32_MAX;  // fftWord32, fftAutoInc
  }
}

bool SqlTableSchema::IsFieldNull(std::span<const uint8_t> record, int field) const {
  size_t at = static_cast<size_t>(LogicalRecordLength()) + static_cast<size_t>(field / 8);
  // A field number with no flag inside the buffer reads as null instead of touching memory outside
  // it.
  if (field < 0 || at >= record.size()) return true;
  return (record[at] >> (field % 8)) & 1;
}

// The flags still start at the logical length, even when that is below 8. Three fields with a
// logical length of 4 give 8 + 1 = 9 bytes, with the flags in byte 4.
int SqlTableSchema::RecordLength() const { return std::max(LogicalRecordLength(), 8) + (FieldCount() + 7) / 8; }

int SqlTableSchema::FindField(std::string_view name, bool exact) const {
  // The upper-cased name is needed only for the inexact search, and is computed once before the
  // loop. The first matching field wins.
  std::string upper = exact ? std::string() : platform::AnsiUpper(name);
  for (int i = 0; i < FieldCount(); ++i) {
    const std::string& fieldName = Field(i).name;
    if (exact ? fieldName == name : platform::AnsiUpper(fieldName) == upper) return i;
  }
  return -1;
}

SqlFieldListSchema& SqlFieldListSchema::AddField(std::string name, int type, int units) {
  SqlFieldInfo field;
  field.name = std::move(name);
  field.type = type;
  field.units = units;
  field.offset = logicalLength_;
  field.length = SqlFieldLength(type, units);
  logicalLength_ += field.length;
  fields_.push_back(std::move(field));
  return *this;
}

SqlFieldListSchema& SqlFieldListSchema::AddFieldLike(const SqlFieldInfo& like) {
  SqlFieldInfo field = like;
  // The offset from the other table means nothing here, so it is replaced by the end of this
  // record; the length is kept as given.
  field.offset = logicalLength_;
  logicalLength_ += field.length;
  fields_.push_back(std::move(field));
  return *this;
}

SqlRecordReader::SqlRecordReader(const SqlTableSchema& schema, std::span<const uint8_t> record)
    : schema_(schema), record_(record) {
  if (record.size() < static_cast<size_t>(schema.RecordLength()))
    RaiseExecError("Record buffer is shorter than the record length of table " + schema.TableName());
}

std::span<const uint8_t> SqlRecordReader::Bytes(int field) const {
  const SqlFieldInfo& info = schema_.Field(field);
  if (info.offset < 0 || info.length < 0 ||
      static_cast<size_t>(info.offset) + static_cast<size_t>(info.length) > record_.size())
    RaiseExecError("Field lies outside the record: " + info.name);
  return record_.subspan(static_cast<size_t>(info.offset), static_cast<size_t>(info.length));
}

std::optional<int64_t> SqlRecordReader::Integer(int field) const {
  if (IsNull(field)) return std::nullopt;
  std::span<const uint8_t> bytes = Bytes(field);
  uint64_t raw = 0;
  // Goes from the highest byte down, so the first byte ends up lowest.
  for (size_t i = std::min<size_t>(bytes.size(), 8); i-- > 0;) raw = (raw << 8) | bytes[i];
  // Narrowing to the signed type restores the sign: bytes FE FF in a kInt16 field give raw 65534
  // and return -2. Unsigned types keep the raw value, so four FF bytes in a kWord32 field return
  // 4294967295.
  switch (schema_.Field(field).type) {
    case fft::kInt8:
      return static_cast<int8_t>(raw);
    case fft::kInt16:
      return static_cast<int16_t>(raw);
    case fft::kInt32:
      return static_cast<int32_t>(raw);
    default:
      return static_cast<int64_t>(raw);
  }
}

std::optional<std::string> SqlRecordReader::String(int field) const {
  if (IsNull(field)) return std::nullopt;
  std::span<const uint8_t> bytes = Bytes(field);
  int type = schema_.Field(field).type;
  if (bytes.empty()) return std::string();
  if (type == fft::kShortString || type == fft::kShortAnsiStr) {
    // The stored length is capped at the bytes that follow it, so a corrupt prefix cannot read
    // past the field.
    size_t length = std::min<size_t>(bytes[0], bytes.size() - 1);
    return std::string(reinterpret_cast<const char*>(bytes.data() + 1), length);
  }
  // Ends at the first zero byte or at the field's end, so a missing terminator is harmless.
  size_t length = 0;
  while (length < bytes.size() && bytes[length] != 0) ++length;
  return std::string(reinterpret_cast<const char*>(bytes.data()), length);
}

std::vector<uint8_t> NewSqlRecord(const SqlTableSchema& schema) {
  std::vector<uint8_t> record(static_cast<size_t>(schema.RecordLength()), 0);
  // Fills from the logical length to the buffer's end, which sets every null flag and any padding
  // bytes too.
  std::fill(record.begin() + schema.LogicalRecordLength(), record.end(), uint8_t{0xFF});
  return record;
}

void SetSqlRecordNull(const SqlTableSchema& schema, std::vector<uint8_t>& record, int field, bool null) {
  uint8_t& flags = record.at(static_cast<size_t>(schema.LogicalRecordLength() + field / 8));
  uint8_t bit = static_cast<uint8_t>(1u << (field % 8));
  flags = null ? static_cast<uint8_t>(flags | bit) : static_cast<uint8_t>(flags & ~bit);
  // Setting null also clears the value bytes, whereas clearing the flag leaves them alone. The
  // other setters can therefore write the value first and call this afterwards.
  if (null) {
    const SqlFieldInfo& info = schema.Field(field);
    std::fill_n(record.begin() + info.offset, info.length, uint8_t{0});
  }
}

void SetSqlRecordInteger(const SqlTableSchema& schema, std::vector<uint8_t>& record, int field, int64_t value) {
  const SqlFieldInfo& info = schema.Field(field);
  uint64_t raw = static_cast<uint64_t>(value);
  // Keeps only as many low bytes as the field holds, without a range check: 300 in a kByte field
  // is stored as 44.
  for (int i = 0; i < info.length && i < 8; ++i)
    record.at(static_cast<size_t>(info.offset + i)) = static_cast<uint8_t>(raw >> (8 * i));
  SetSqlRecordNull(schema, record, field, false);
}

void SetSqlRecordString(const SqlTableSchema& schema, std::vector<uint8_t>& record, int field, std::string_view value) {
  const SqlFieldInfo& info = schema.Field(field);
  // One byte is reserved for the prefix or terminator, so with 5 units (length 6) "abcdefg" is cut
  // to "abcde".
  size_t room = static_cast<size_t>(std::max(info.length - 1, 0));
  std::string_view kept = value.substr(0, std::min(room, value.size()));
  uint8_t* at = &record.at(static_cast<size_t>(info.offset));
  // Clearing the whole field removes remains of a longer earlier value and supplies the
  // terminating zero.
  std::fill_n(at, info.length, uint8_t{0});
  if (info.type == fft::kShortString || info.type == fft::kShortAnsiStr) {
    at[0] = static_cast<uint8_t>(kept.size());
    std::memcpy(at + 1, kept.data(), kept.size());
  } else {
    std::memcpy(at, kept.data(), kept.size());
  }
  SetSqlRecordNull(schema, record, field, false);
}

}  // namespace ff::sql
