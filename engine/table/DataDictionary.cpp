/*
 * Holds a table's structure in memory and keeps the derived numbers in step with each change. The
 * constructor sets up the base file and index 0, so later calls can rely on both. Files, fields
 * and indexes are numbered by their position in their vectors, and an index refers to its fields
 * by those positions, which is why inserting or removing a field must also rewrite the indexes and
 * recompute offsets. The editing methods check writability and arguments before they touch a
 * vector, so a refused change leaves the structure as it was. CheckValid repeats the structural
 * checks over the finished whole.
 */
#include "engine/table/DataDictionary.h"

#include <algorithm>

#include "engine/common/EngineMessages.h"
#include "engine/common/Exceptions.h"
#include "engine/common/MessageTables.h"

namespace ff {

namespace {

// Folds only the ASCII letters a to z, so other bytes must match exactly and the result does not
// depend on the locale. The size test has to come first: std::equal reads as many bytes from b as
// a holds.
bool SameNameNoCase(std::string_view a, std::string_view b) {
  auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return upper(x) == upper(y); });
}

// Counts bytes, not characters. A text shorter than the limit comes back whole, because substr
// clamps the length.
std::string Cut(std::string_view text, size_t limit) { return std::string(text.substr(0, limit)); }

}  // namespace

bool TffDataDictionary::IsValidBlockSize(int64_t size) {
  return size == 4096 || size == 8192 || size == 16384 || size == 32768 || size == 65536;
}

TffDataDictionary::TffDataDictionary(int32_t blockSize) : blockSize_(blockSize) {
  if (!IsValidBlockSize(blockSize)) RaiseGeneralError(gen::kBadBlockSize, {blockSize});
  fields_.reserve(10);
  indexes_.reserve(5);
  // File 0 has to exist because the sequential index added next names it as its file.
  files_.push_back({0, "Data/DataDict File", "FF2", blockSize, ftBaseFile});
  AddSequentialIndex();
}

// A fieldCount of -1 marks a key that is not built from fields, so keyLength is set here by hand
// and ComputeKeyLength returns it unchanged. Being first in the vector makes this index 0, which
// is why loops over the other indexes start at 1.
void TffDataDictionary::AddSequentialIndex() {
  TffIndexDescriptor sequential;
  sequential.number = 0;
  sequential.name = "Sequential Access Index";
  sequential.description = "Sequential Access Index";
  sequential.fileNumber = 0;
  sequential.keyLength = kRefKeyLength;
  sequential.fieldCount = -1;
  sequential.allowDuplicates = false;
  sequential.ascending = true;
  indexes_.push_back(std::move(sequential));
}

void TffDataDictionary::CheckWritable() const {
  if (readOnly_) RaiseGeneralError(gen::kDictionaryReadOnly, {baseName_});
}

void TffDataDictionary::RaiseNoSuchItem(int32_t item) const { RaiseGeneralError(gen::kNoSuchItem, {baseName_, item}); }

const TffFileDescriptor& TffDataDictionary::File(int32_t number) const {
  if (number < 0 || number >= FileCount()) RaiseNoSuchItem(number);
  return files_[static_cast<size_t>(number)];
}

const TffFieldDescriptor& TffDataDictionary::Field(int32_t number) const {
  if (number < 0 || number >= FieldCount()) RaiseNoSuchItem(number);
  return fields_[static_cast<size_t>(number)];
}

const TffIndexDescriptor& TffDataDictionary::Index(int32_t number) const {
  if (number < 0 || number >= IndexCount()) RaiseNoSuchItem(number);
  return indexes_[static_cast<size_t>(number)];
}

int32_t TffDataDictionary::GetFieldFromName(std::string_view name) const {
  for (const auto& field : fields_)
    if (SameNameNoCase(field.name, name)) return field.number;
  return -1;
}

int32_t TffDataDictionary::GetIndexFromName(std::string_view name) const {
  for (const auto& index : indexes_)
    if (SameNameNoCase(index.name, name)) return index.number;
  return -1;
}

// Adding 7 before dividing rounds the flag bytes up. Three fields with a logical length of 5 give
// 8 + 1 = 9 bytes; nine fields with a logical length of 20 give 20 + 2 = 22.
int32_t TffDataDictionary::GetRecordLength() const {
  return std::max(logicalRecordLength_, 8) + (FieldCount() + 7) / 8;
}

void TffDataDictionary::AddFile(std::string description, std::string extension, int32_t blockSize, TffFileType type) {
  CheckWritable();
  if (!IsValidBlockSize(blockSize)) RaiseGeneralError(gen::kBadBlockSize, {blockSize});
  // The count is read before the push, so the new file's number equals its position.
  files_.push_back({FileCount(), Cut(description, kMaxDescriptionLength), Cut(extension, 3), blockSize, type});
}

// Builds a descriptor without number or offset; Relayout fills those in once the field has its
// place. Nothing in the dictionary changes here, so a raise has no side effect.
TffFieldDescriptor TffDataDictionary::MakeField(const std::string& name, const std::string& description,
                                                TffFieldType type, int32_t units, int32_t decimals, bool required,
                                                const TffValidityCheck* validity) const {
  CheckWritable();
  // The name is cut before the lookup because the cut form is what gets stored: two names that
  // differ only after the 31st character count as duplicates.
  if (GetFieldFromName(Cut(name, kMaxNameLength)) >= 0) RaiseGeneralError(gen::kDuplicateFieldName, {baseName_, name});
  FieldShape shape = ShapeField(type, units, decimals);
  TffFieldDescriptor field;
  field.name = Cut(name, kMaxNameLength);
  field.description = Cut(description, kMaxDescriptionLength);
  field.type = type;
  field.units = shape.units;
  field.decimals = shape.decimals;
  field.length = shape.length;
  // The engine hands out auto-increment numbers itself, so the caller never has to supply one.
  field.required = required && type != fftAutoInc;
  if (validity != nullptr) {
    TffValidityCheck check = *validity;
    // Gives a present value exactly the field's length. For an 8-byte field, 3 bytes gain five
    // zero bytes and 10 bytes lose two. SetRecordField copies that many bytes from a default, and
    // the stream form stores no length for these values, so both depend on this.
    auto fit = [&](std::string& value, bool present) {
      if (!present)
        value.clear();
      else
        value.resize(static_cast<size_t>(shape.length), '\0');
    };
    fit(check.minimum, check.hasMinimum);
    fit(check.maximum, check.hasMaximum);
    fit(check.defaultValue, check.hasDefault);
    check.picture = Cut(check.picture, 175);
    field.validity = std::move(check);
  }
  return field;
}

// Must run after each change to fields_. Lengths 4, 1 and 8 give offsets 0, 4 and 5 and a logical
// length of 13.
void TffDataDictionary::Relayout() {
  int32_t offset = 0;
  for (size_t i = 0; i < fields_.size(); ++i) {
    fields_[i].number = static_cast<int32_t>(i);
    fields_[i].offset = offset;
    offset += fields_[i].length;
  }
  logicalRecordLength_ = offset;
}

void TffDataDictionary::AddField(const std::string& name, const std::string& description, TffFieldType type,
                                 int32_t units, int32_t decimals, bool required, const TffValidityCheck* validity) {
  InsertField(FieldCount(), name, description, type, units, decimals, required, validity);
}

void TffDataDictionary::InsertField(int32_t position, const std::string& name, const std::string& description,
                                    TffFieldType type, int32_t units, int32_t decimals, bool required,
                                    const TffValidityCheck* validity) {
  TffFieldDescriptor field = MakeField(name, description, type, units, decimals, required, validity);
  // A position equal to the field count is allowed and appends, which is how AddField works.
  if (position < 0 || position > FieldCount()) RaiseNoSuchItem(position);
  if (fields_.capacity() == fields_.size()) fields_.reserve(fields_.size() + 20);
  // Inserting moves descriptors, so a reference obtained earlier from Field() must not be used
  // afterwards.
  fields_.insert(fields_.begin() + position, std::move(field));
  // Keeps each index on the same fields as before. After an insert at position 1, an index on
  // fields 0, 1 and 3 refers to 0, 2 and 4.
  for (auto& index : indexes_)
    for (auto& number : index.fields)
      if (number >= position) ++number;
  Relayout();
}

void TffDataDictionary::RemoveField(int32_t number) {
  CheckWritable();
  if (number < 0 || number >= FieldCount()) RaiseNoSuchItem(number);
  for (const auto& index : indexes_)
    if (std::find(index.fields.begin(), index.fields.end(), number) != index.fields.end())
      RaiseGeneralError(gen::kIndexFieldMissing, {baseName_, number});
  fields_.erase(fields_.begin() + number);
  // The scan above has ruled out an index entry equal to number, so only higher ones move down:
  // removing field 2 turns 1, 4 into 1, 3.
  for (auto& index : indexes_)
    for (auto& n : index.fields)
      if (n > number) --n;
  Relayout();
}

// Indexes fields_ without a range check, so callers verify the field numbers first. Two fields of
// 4 and 21 bytes give 25 + 1 = 26; from nine fields on, two flag bytes are added.
int32_t TffDataDictionary::ComputeKeyLength(const TffIndexDescriptor& index) const {
  if (index.fieldCount < 0) return index.keyLength;
  int32_t length = 0;
  for (int32_t field : index.fields) length += fields_[static_cast<size_t>(field)].length;
  return length + KeyNullFlagBytes(index.fieldCount);
}

void TffDataDictionary::AddIndex(const std::string& name, const std::string& description, int32_t fileNumber,
                                 int32_t fieldCount, const std::vector<int32_t>& fields,
                                 const std::vector<std::string>& helpers, bool allowDuplicates, bool ascending,
                                 bool caseInsensitive) {
  CheckWritable();
  if (GetIndexFromName(Cut(name, kMaxNameLength)) >= 0) RaiseGeneralError(gen::kDuplicateIndexName, {baseName_, name});
  if (fileNumber < 0 || fileNumber >= FileCount()) RaiseGeneralError(gen::kNoSuchFileNumber, {baseName_, fileNumber});
  if (IndexCount() >= kMaxIndexes) RaiseGeneralError(gen::kTooManyIndexes, {baseName_});
  // A count of -1 passes and takes no fields. The fields vector may be longer than fieldCount, in
  // which case the surplus entries are ignored.
  if (fieldCount == 0 || fieldCount > kMaxIndexFields || fieldCount < -1 ||
      (fieldCount > 0 && static_cast<int32_t>(fields.size()) < fieldCount))
    RaiseGeneralError(gen::kIndexWithoutFields, {baseName_});
  TffIndexDescriptor index;
  index.number = IndexCount();
  index.name = Cut(name, kMaxNameLength);
  index.description = Cut(description, kMaxDescriptionLength);
  index.fileNumber = fileNumber;
  index.fieldCount = fieldCount;
  for (int32_t i = 0; i < fieldCount; ++i) {
    int32_t field = fields[static_cast<size_t>(i)];
    if (field < 0 || field >= FieldCount()) RaiseGeneralError(gen::kIndexFieldMissing, {baseName_, field});
    index.fields.push_back(field);
    // Pads missing helpers with empty names so that helpers and fields stay the same size;
    // WriteToStream reads both with one subscript.
    index.helpers.push_back(i < static_cast<int32_t>(helpers.size())
                                ? Cut(helpers[static_cast<size_t>(i)], kMaxNameLength)
                                : std::string());
  }
  index.allowDuplicates = allowDuplicates;
  index.ascending = ascending;
  index.caseInsensitive = caseInsensitive;
  // ComputeKeyLength would return the still unset keyLength for a fieldless index, so the
  // reference key length is assigned directly.
  index.keyLength = fieldCount < 0 ? kRefKeyLength : ComputeKeyLength(index);
  if (index.keyLength > kMaxKeyLength) RaiseEngineError(msg::kKeyTooLong, {baseName_, index.keyLength});
  indexes_.push_back(std::move(index));
}

// Not const, because it also recomputes the key lengths of indexes that have fields.
void TffDataDictionary::CheckValid() {
  if (fields_.empty()) RaiseGeneralError(gen::kNoFields, {baseName_});
  // With a block size of 4096 the longest accepted record is 4060 bytes, null flags included.
  if (GetRecordLength() > blockSize_ - 36) RaiseGeneralError(gen::kRecordTooLong, {baseName_});
  if (IndexCount() > kMaxIndexes) RaiseGeneralError(gen::kTooManyIndexes, {baseName_});
  for (size_t i = 0; i < fields_.size(); ++i)
    for (size_t j = 0; j < i; ++j)
      if (SameNameNoCase(fields_[i].name, fields_[j].name))
        RaiseGeneralError(gen::kDuplicateFieldName, {baseName_, fields_[i].name});
  // Index 0 is skipped as a subject but still takes part in the inner loop, so another index
  // cannot share its name.
  for (size_t i = 1; i < indexes_.size(); ++i) {
    auto& index = indexes_[i];
    for (size_t j = 0; j < i; ++j)
      if (SameNameNoCase(index.name, indexes_[j].name))
        RaiseGeneralError(gen::kDuplicateIndexName, {baseName_, index.name});
    if (index.fieldCount == -1) continue;
    if (index.fieldCount <= 0 || index.fields.empty()) RaiseGeneralError(gen::kIndexWithoutFields, {baseName_});
    for (int32_t field : index.fields)
      if (field < 0 || field >= FieldCount()) RaiseGeneralError(gen::kIndexFieldMissing, {baseName_, field});
    index.keyLength = ComputeKeyLength(index);
    if (index.keyLength > kMaxKeyLength) RaiseEngineError(msg::kKeyTooLong, {baseName_, index.keyLength});
  }
}

}  // namespace ff
