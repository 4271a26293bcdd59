// What the SQL engine needs to know of a table: its fields and how a record buffer holds them.
//
// The table layer hands its data dictionary over through this interface, so statements can be
// bound and rows evaluated without depending on the table engine. Field types are the one-byte
// field type codes of the data dictionary, kept here as plain integers.
//
// Record buffer layout relied on here:
//  1. Field i lies at Field(i).offset for Field(i).length bytes, all within the logical length.
//  2. The null flags start at the logical record length: bit i % 8 of byte i / 8 set means field
//     i is null.
//  3. A buffer is at least RecordLength() bytes: max(logical length, 8) plus one byte per 8
//     fields. A shorter buffer is refused before anything is read from it.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ff::sql {

// Field type codes used by the SQL engine.
namespace fft {
constexpr int kBoolean = 0;
constexpr int kChar = 1;
constexpr int kWideChar = 2;
constexpr int kByte = 3;
constexpr int kWord16 = 4;
constexpr int kWord32 = 5;
constexpr int kInt8 = 6;
constexpr int kInt16 = 7;
constexpr int kInt32 = 8;
constexpr int kAutoInc = 9;
constexpr int kSingle = 10;
constexpr int kDouble = 11;
constexpr int kExtended = 12;
constexpr int kComp = 13;
constexpr int kCurrency = 14;
constexpr int kStDate = 15;
constexpr int kStTime = 16;
constexpr int kDateTime = 17;
constexpr int kBlob = 18;
constexpr int kBlobGraphic = 22;
constexpr int kBlobFile = 25;
constexpr int kByteArray = 45;
constexpr int kShortString = 46;
constexpr int kShortAnsiStr = 47;
constexpr int kNullString = 48;
constexpr int kNullAnsiStr = 49;
constexpr int kWideString = 50;
}  // namespace fft

bool IsSqlIntegerType(int type);
bool IsSqlStringType(int type);
// The byte length a field of the type takes for the given units; 0 for an unknown type.
int SqlFieldLength(int type, int units);
// The smallest and largest value an integer type holds.
int64_t SqlIntegerTypeMin(int type);
int64_t SqlIntegerTypeMax(int type);

struct SqlFieldInfo {
  std::string name;
  int type = fft::kInt32;
  int units = 0;
  int decimals = 0;
  int offset = 0;
  int length = 0;
};

class SqlTableSchema {
 public:
  virtual ~SqlTableSchema() = default;

  virtual const std::string& TableName() const = 0;
  virtual int FieldCount() const = 0;
  virtual const SqlFieldInfo& Field(int number) const = 0;
  virtual int LogicalRecordLength() const = 0;

  // Invariant 2 unless a table lays its flags out otherwise.
  virtual bool IsFieldNull(std::span<const uint8_t> record, int field) const;

  // Invariant 3.
  int RecordLength() const;

  // The number of the field of that name, or -1: exact when quoted, else without regard to case.
  int FindField(std::string_view name, bool exact) const;
};

// A schema given as a plain list of fields, laid out one after another.
class SqlFieldListSchema : public SqlTableSchema {
 public:
  explicit SqlFieldListSchema(std::string tableName) : tableName_(std::move(tableName)) {}

  // Appends a field after the last one; its length follows from type and units.
  SqlFieldListSchema& AddField(std::string name, int type, int units = 0);
  // Appends a field with the name, type, units and length of another table's field.
  SqlFieldListSchema& AddFieldLike(const SqlFieldInfo& like);

  const std::string& TableName() const override { return tableName_; }
  int FieldCount() const override { return static_cast<int>(fields_.size()); }
  const SqlFieldInfo& Field(int number) const override { return fields_.at(number); }
  int LogicalRecordLength() const override { return logicalLength_; }

 private:
  std::string tableName_;
  std::vector<SqlFieldInfo> fields_;
  int logicalLength_ = 0;
};

// Reads field values out of a record buffer, checking bounds first.
class SqlRecordReader {
 public:
  // Refuses (EffException) a buffer shorter than the schema's record length.
  SqlRecordReader(const SqlTableSchema& schema, std::span<const uint8_t> record);

  bool IsNull(int field) const { return schema_.IsFieldNull(record_, field); }
  // Nothing for a null field; the field must be of an integer type.
  std::optional<int64_t> Integer(int field) const;
  // Nothing for a null field; the field must be of a string type.
  std::optional<std::string> String(int field) const;
  // The field's bytes, checked to lie within the buffer.
  std::span<const uint8_t> Bytes(int field) const;

 private:
  const SqlTableSchema& schema_;
  std::span<const uint8_t> record_;
};

// Record buffers in tests and result tables: zeros with every field null.
std::vector<uint8_t> NewSqlRecord(const SqlTableSchema& schema);
void SetSqlRecordInteger(const SqlTableSchema& schema, std::vector<uint8_t>& record, int field, int64_t value);
void SetSqlRecordString(const SqlTableSchema& schema, std::vector<uint8_t>& record, int field, std::string_view value);
void SetSqlRecordNull(const SqlTableSchema& schema, std::vector<uint8_t>& record, int field, bool null);

}  // namespace ff::sql
