// A table's structure: its files, fields and indexes, and the record and key layouts they imply.
//
// Record layout: fields one after another from offset 0 in order, no alignment; the logical
// record length is the end of the last field. The record buffer is max(logical, 8) bytes (a free
// slot keeps an 8-byte link there) plus one null-flag byte per 8 fields; the null flags start at
// the logical length, bit i (LSB first) set meaning field i is null.
// Key layout: the index's fields at full length in index order, then 1 (up to 8 fields) or 2
// null-flag bytes, a set bit meaning that field is null. Index 0 is keyed by the 8-byte
// reference number and has no fields.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/table/FieldTypes.h"

namespace ff {

class BinaryValueReader;
class BinaryValueWriter;

enum TffFileType : uint8_t { ftBaseFile = 0, ftIndexFile = 1, ftBLOBFile = 2 };

struct TffFileDescriptor {
  int32_t number = 0;
  std::string description;  // up to 63 characters
  std::string extension;    // up to 3 characters
  int32_t blockSize = 0;
  TffFileType type = ftBaseFile;
};

struct TffValidityCheck {
  bool hasMinimum = false;
  bool hasMaximum = false;
  bool hasDefault = false;
  // Values in the field's own encoding, each exactly the field's length when present.
  std::string minimum;
  std::string maximum;
  std::string defaultValue;
  std::string picture;  // up to 175 characters
};

struct TffFieldDescriptor {
  int32_t number = 0;
  std::string name;         // up to 31 characters
  std::string description;  // up to 63 characters
  int32_t units = 0;
  int32_t decimals = 0;
  int32_t offset = 0;
  int32_t length = 0;
  std::optional<TffValidityCheck> validity;
  TffFieldType type = fftBoolean;
  bool required = false;
};

struct TffIndexDescriptor {
  int32_t number = 0;
  std::string name;
  std::string description;
  int32_t fileNumber = 0;
  int32_t keyLength = 0;
  int32_t fieldCount = 0;  // -1: no fields, the key is supplied otherwise (index 0)
  std::vector<int32_t> fields;
  std::vector<std::string> helpers;  // empty name: the standard comparison
  bool allowDuplicates = false;
  bool ascending = true;
  bool caseInsensitive = false;
};

class TffDataDictionary {
 public:
  static constexpr int kMaxIndexes = 256;
  static constexpr int kMaxIndexFields = 16;
  static constexpr int kMaxKeyLength = 1024;
  static constexpr int kMaxNameLength = 31;
  static constexpr int kMaxDescriptionLength = 63;
  static constexpr int32_t kRefKeyLength = 8;

  // Raises "The block size must be 4KB, ..." for anything but 4096 to 65536 in powers of two.
  explicit TffDataDictionary(int32_t blockSize);

  static bool IsValidBlockSize(int64_t size);

  // Name used in messages (the table's name).
  void SetBaseName(std::string name) { baseName_ = std::move(name); }
  const std::string& BaseName() const { return baseName_; }
  int32_t BlockSize() const { return blockSize_; }
  bool IsEncrypted() const { return encrypted_; }
  void SetEncrypted(bool encrypted) { encrypted_ = encrypted; }
  // Set once the dictionary belongs to a built table; changes are refused from then on.
  bool IsReadOnly() const { return readOnly_; }
  void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }

  // --- structure ---
  void AddFile(std::string description, std::string extension, int32_t blockSize, TffFileType type);
  void AddField(const std::string& name, const std::string& description, TffFieldType type, int32_t units,
                int32_t decimals, bool required, const TffValidityCheck* validity = nullptr);
  void InsertField(int32_t position, const std::string& name, const std::string& description, TffFieldType type,
                   int32_t units, int32_t decimals, bool required, const TffValidityCheck* validity = nullptr);
  // Refused while an index uses the field; indexes on later fields are renumbered.
  void RemoveField(int32_t number);
  void AddIndex(const std::string& name, const std::string& description, int32_t fileNumber, int32_t fieldCount,
                const std::vector<int32_t>& fields, const std::vector<std::string>& helpers, bool allowDuplicates,
                bool ascending, bool caseInsensitive);
  void CheckValid();

  // --- lookups ---
  int32_t FileCount() const { return static_cast<int32_t>(files_.size()); }
  int32_t FieldCount() const { return static_cast<int32_t>(fields_.size()); }
  int32_t IndexCount() const { return static_cast<int32_t>(indexes_.size()); }
  const TffFileDescriptor& File(int32_t number) const;
  const TffFieldDescriptor& Field(int32_t number) const;
  const TffIndexDescriptor& Index(int32_t number) const;
  int32_t GetFieldFromName(std::string_view name) const;  // -1 when absent
  int32_t GetIndexFromName(std::string_view name) const;  // -1 when absent
  TffFieldType GetFieldType(int32_t field) const { return Field(field).type; }
  int32_t GetFieldLength(int32_t field) const { return Field(field).length; }
  int32_t GetFieldOffset(int32_t field) const { return Field(field).offset; }
  int32_t GetIndexKeyLength(int32_t index) const { return Index(index).keyLength; }
  int32_t GetBookmarkSize(int32_t index) const { return Index(index).keyLength + 24; }

  // --- record layout ---
  int32_t LogicalRecordLength() const { return logicalRecordLength_; }
  int32_t GetRecordLength() const;
  int32_t NullFlagsOffset() const { return logicalRecordLength_; }

  // --- record helpers (record buffers are GetRecordLength() bytes) ---
  void InitRecord(uint8_t* record) const;
  bool IsRecordFieldNull(int32_t field, const uint8_t* record) const;
  void SetRecordFieldNull(int32_t field, uint8_t* record, bool isNull) const;
  // Copies the field's raw bytes out (length GetFieldLength); returns false when the field is null.
  bool GetRecordField(int32_t field, const uint8_t* record, uint8_t* value) const;
  // Copies raw bytes in and clears the null flag; a null value pointer sets the field null.
  void SetRecordField(int32_t field, uint8_t* record, const uint8_t* value) const;
  void SetDefaultFieldValues(uint8_t* record) const;
  // Builds the key of index (1 and up) from a record; key is GetIndexKeyLength bytes.
  void ExtractKey(int32_t index, const uint8_t* record, uint8_t* key) const;
  static int32_t KeyNullFlagBytes(int32_t fieldCount) { return fieldCount > 8 ? 2 : 1; }

  // --- stream form ---
  void WriteToStream(BinaryValueWriter& out);
  // Replaces this dictionary's content with the stream's; raises the corrupt-dictionary text on
  // any inconsistency and leaves the dictionary unchanged then.
  void ReadFromStream(BinaryValueReader& in);

 private:
  void CheckWritable() const;
  [[noreturn]] void RaiseNoSuchItem(int32_t item) const;
  TffFieldDescriptor MakeField(const std::string& name, const std::string& description, TffFieldType type,
                               int32_t units, int32_t decimals, bool required, const TffValidityCheck* validity) const;
  void Relayout();
  int32_t ComputeKeyLength(const TffIndexDescriptor& index) const;
  void AddSequentialIndex();

  std::string baseName_;
  int32_t blockSize_;
  bool encrypted_ = false;
  bool readOnly_ = false;
  int32_t logicalRecordLength_ = 0;
  std::vector<TffFileDescriptor> files_;
  std::vector<TffFieldDescriptor> fields_;
  std::vector<TffIndexDescriptor> indexes_;
};

}  // namespace ff
