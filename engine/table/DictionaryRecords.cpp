// Record and key helpers of TffDataDictionary (layouts at the top of DataDictionary.h).
#include <cstring>

#include "engine/table/DataDictionary.h"

namespace ff {

// Leaves each field null with zeroed value bytes. Surplus bits in the last flag byte are set too:
// ten fields use two flag bytes, and bits 10 to 15 are also 1.
void TffDataDictionary::InitRecord(uint8_t* record) const {
  int32_t length = GetRecordLength();
  std::memset(record, 0, static_cast<size_t>(length));
  std::memset(record + logicalRecordLength_, 0xFF, static_cast<size_t>((FieldCount() + 7) / 8));
}

bool TffDataDictionary::IsRecordFieldNull(int32_t field, const uint8_t* record) const {
  // Called only for its range check, which raises before the record is read.
  Field(field);
  // Field 10 is bit 2 of the second flag byte.
  return (record[logicalRecordLength_ + field / 8] >> (field % 8)) & 1;
}

// Setting null also wipes the value bytes, so no old value stays behind the flag. Clearing null
// touches the flag alone and leaves the value bytes as they are.
void TffDataDictionary::SetRecordFieldNull(int32_t field, uint8_t* record, bool isNull) const {
  const auto& descriptor = Field(field);
  uint8_t& flags = record[logicalRecordLength_ + field / 8];
  uint8_t bit = static_cast<uint8_t>(1u << (field % 8));
  if (isNull) {
    flags |= bit;
    std::memset(record + descriptor.offset, 0, static_cast<size_t>(descriptor.length));
  } else {
    flags &= static_cast<uint8_t>(~bit);
  }
}

// A null value pointer turns this into a mere null test. For a null field the output is zeroed,
// not left untouched.
bool TffDataDictionary::GetRecordField(int32_t field, const uint8_t* record, uint8_t* value) const {
  const auto& descriptor = Field(field);
  if (IsRecordFieldNull(field, record)) {
    if (value != nullptr) std::memset(value, 0, static_cast<size_t>(descriptor.length));
    return false;
  }
  if (value != nullptr) std::memcpy(value, record + descriptor.offset, static_cast<size_t>(descriptor.length));
  return true;
}

void TffDataDictionary::SetRecordField(int32_t field, uint8_t* record, const uint8_t* value) const {
  const auto& descriptor = Field(field);
  if (value == nullptr) {
    SetRecordFieldNull(field, record, true);
    return;
  }
  std::memcpy(record + descriptor.offset, value, static_cast<size_t>(descriptor.length));
  SetRecordFieldNull(field, record, false);
}

// Touches only fields that have a default. For a new record, InitRecord has to run first, since it
// would erase the defaults again.
void TffDataDictionary::SetDefaultFieldValues(uint8_t* record) const {
  for (const auto& field : fields_)
    if (field.validity && field.validity->hasDefault)
      SetRecordField(field.number, record, reinterpret_cast<const uint8_t*>(field.validity->defaultValue.data()));
}

void TffDataDictionary::ExtractKey(int32_t index, const uint8_t* record, uint8_t* key) const {
  const auto& descriptor = Index(index);
  // Rejects index 0 and other indexes without fields, whose keys cannot be derived from a record.
  if (descriptor.fieldCount <= 0) RaiseNoSuchItem(index);
  int32_t flagBytes = KeyNullFlagBytes(descriptor.fieldCount);
  uint8_t* flags = key + descriptor.keyLength - flagBytes;
  // Starts with each flag set and clears those of non-null fields below, so unused bits stay 1 and
  // equal field values give identical key bytes.
  std::memset(flags, 0xFF, static_cast<size_t>(flagBytes));
  uint8_t* out = key;
  for (int32_t i = 0; i < descriptor.fieldCount; ++i) {
    const auto& field = fields_[static_cast<size_t>(descriptor.fields[static_cast<size_t>(i)])];
    // The record's flag is found by field number, while the key's flag below uses i, the position
    // within the index.
    bool isNull = (record[logicalRecordLength_ + field.number / 8] >> (field.number % 8)) & 1;
    if (isNull) {
      std::memset(out, 0, static_cast<size_t>(field.length));
    } else {
      std::memcpy(out, record + field.offset, static_cast<size_t>(field.length));
      flags[i / 8] &= static_cast<uint8_t>(~(1u << (i % 8)));
    }
    out += field.length;
  }
}

}  // namespace ff
