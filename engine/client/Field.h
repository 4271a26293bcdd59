// TField: one field of a dataset's current record, with typed access.
//
// A field reads and writes the dataset's active record buffer in the engine's record layout and
// converts values on the way: integers of every width, floating types, currency (stored times
// 10000), dates, times and date-times (the class library's date-time double), booleans, strings
// (Windows-1252 bytes, never silently cut: a value that does not fit gives 10019) and BLOBs (read
// and written through the dataset's BLOB streams).
#pragma once

#include <cstdint>
#include <string>

#include "engine/client/FieldTypeMap.h"
#include "engine/client/FieldValue.h"

namespace ff {

class TDataSet;

class TField {
 public:
  TField(TDataSet& dataset, int32_t fieldNo, std::string name, TFieldType dataType, int32_t size,
         TffFieldType engineType);

  const std::string& FieldName() const { return name_; }
  int32_t FieldNo() const { return fieldNo_; }  // the engine's field number
  TFieldType DataType() const { return dataType_; }
  TffFieldType EngineType() const { return engineType_; }
  int32_t Size() const { return size_; }
  bool IsBlob() const { return IsBlobFieldType(dataType_); }
  TDataSet& DataSet() const { return dataset_; }

  bool IsNull() const;
  void Clear();  // sets the field null

  std::string AsString() const;
  int32_t AsInteger() const;
  int64_t AsLargeInt() const;
  double AsFloat() const;
  double AsCurrency() const;
  bool AsBoolean() const;
  value::TDateTime AsDateTime() const;

  void SetAsString(const std::string& text);
  void SetAsInteger(int32_t number) { SetAsLargeInt(number); }
  void SetAsLargeInt(int64_t number);
  void SetAsFloat(double number);
  void SetAsCurrency(double amount);
  void SetAsBoolean(bool flag);
  void SetAsDateTime(value::TDateTime when);
  // Takes the value of a field of another dataset, converted by this field's type.
  void AssignValue(const TField& source);

 private:
  const uint8_t* ReadBuffer() const;
  uint8_t* WriteBuffer();
  const uint8_t* Data() const;  // null when the field is null
  void Store(const void* bytes, size_t size);
  void StoreInteger(int64_t number);
  void StoreFloat(double number);
  void StoreString(const std::string& bytes);
  // 10019, naming the field and the value that does not fit.
  [[noreturn]] void RaiseNotFit(const std::string& value) const;
  [[noreturn]] void RaiseInvalid(const std::string& text, const char* kind) const;

  TDataSet& dataset_;
  int32_t fieldNo_;
  std::string name_;
  TFieldType dataType_;
  int32_t size_;
  TffFieldType engineType_;
};

}  // namespace ff
