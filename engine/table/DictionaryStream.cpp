// The stream form of TffDataDictionary, as stored in a table file's stream blocks.
#include "engine/common/Exceptions.h"
#include "engine/common/MessageTables.h"
#include "engine/table/BinaryValueStream.h"
#include "engine/table/DataDictionary.h"

namespace ff {

// The order of writes is the format: ReadFromStream consumes the same items in the same sequence,
// so a change here needs its counterpart there. CheckValid runs first, so an invalid structure
// raises before anything is written and the key lengths are current.
void TffDataDictionary::WriteToStream(BinaryValueWriter& out) {
  CheckValid();
  out.WriteBoolean(encrypted_);
  out.WriteInteger(FileCount());
  for (const auto& file : files_) {
    out.WriteString(file.description);
    out.WriteString(file.extension);
    out.WriteInteger(file.blockSize);
    out.WriteInteger(file.type);
  }
  out.WriteInteger(FieldCount());
  for (const auto& field : fields_) {
    out.WriteString(field.name);
    out.WriteString(field.description);
    out.WriteInteger(field.units);
    out.WriteInteger(field.decimals);
    out.WriteInteger(field.offset);
    out.WriteInteger(field.length);
    out.WriteInteger(field.type);
    out.WriteBoolean(field.required);
    out.WriteBoolean(field.validity.has_value());
    // The flag just written tells the reader that nothing more follows for this field.
    if (!field.validity) continue;
    const auto& check = *field.validity;
    out.WriteString(check.picture);
    out.WriteBoolean(check.hasMinimum);
    out.WriteBoolean(check.hasMaximum);
    out.WriteBoolean(check.hasDefault);
    // The values go out without a length of their own. The reader takes the field's length
    // instead, which holds because MakeField fitted them to it.
    if (check.hasMinimum) out.WriteRaw(check.minimum.data(), check.minimum.size());
    if (check.hasMaximum) out.WriteRaw(check.maximum.data(), check.maximum.size());
    if (check.hasDefault) out.WriteRaw(check.defaultValue.data(), check.defaultValue.size());
  }
  out.WriteInteger(logicalRecordLength_);
  // The count includes index 0, but its descriptor is not written: with three indexes the stream
  // holds the number 3 and two descriptors.
  out.WriteInteger(IndexCount());
  for (size_t i = 1; i < indexes_.size(); ++i) {
    const auto& index = indexes_[i];
    out.WriteString(index.name);
    out.WriteString(index.description);
    out.WriteInteger(index.fileNumber);
    out.WriteInteger(index.keyLength);
    out.WriteInteger(index.fieldCount);
    if (index.fieldCount != -1) {
      for (size_t f = 0; f < index.fields.size(); ++f) {
        out.WriteInteger(index.fields[f]);
        // An empty helper is left out completely. The reader can tell, because what follows is
        // then an integer or a boolean and not a string.
        if (!index.helpers[f].empty()) out.WriteString(index.helpers[f]);
      }
    }
    out.WriteBoolean(index.allowDuplicates);
    out.WriteBoolean(index.ascending);
    out.WriteBoolean(index.caseInsensitive);
  }
}

// Takes the block size, base name and read-only flag from this object and the rest from the
// stream. It does not call CheckWritable, so a read-only dictionary can be loaded too.
void TffDataDictionary::ReadFromStream(BinaryValueReader& in) {
  // Built aside and checked completely before it replaces this one: the stream comes from disk.
  TffDataDictionary read(blockSize_);
  read.baseName_ = baseName_;
  auto corrupt = [&]() { RaiseGeneralError(gen::kStreamReadError, {baseName_}); };
  try {
    read.encrypted_ = in.ReadBoolean();
    int32_t fileCount = in.ReadInteger();
    if (fileCount < 1 || fileCount > 256) corrupt();
    // The constructor has already added a base file, and the stream lists file 0 as well, so
    // without this there would be two.
    read.files_.clear();
    for (int32_t i = 0; i < fileCount; ++i) {
      TffFileDescriptor file;
      file.number = i;
      file.description = in.ReadString();
      file.extension = in.ReadString();
      file.blockSize = in.ReadInteger();
      int32_t type = in.ReadInteger();
      // The type is tested as an integer, before the cast, so that only declared enum values are
      // stored.
      if (!IsValidBlockSize(file.blockSize) || type < ftBaseFile || type > ftBLOBFile) corrupt();
      file.type = static_cast<TffFileType>(type);
      read.files_.push_back(std::move(file));
    }
    int32_t fieldCount = in.ReadInteger();
    if (fieldCount < 1 || fieldCount > 65536) corrupt();
    for (int32_t i = 0; i < fieldCount; ++i) {
      TffFieldDescriptor field;
      field.number = i;
      field.name = in.ReadString();
      field.description = in.ReadString();
      field.units = in.ReadInteger();
      field.decimals = in.ReadInteger();
      field.offset = in.ReadInteger();
      field.length = in.ReadInteger();
      int32_t type = in.ReadInteger();
      field.required = in.ReadBoolean();
      if (!IsKnownFieldType(type)) corrupt();
      field.type = static_cast<TffFieldType>(type);
      FieldShape shape = ShapeField(type, field.units, field.decimals);
      // The stored length must agree with the one derived from type, units and decimals. The block
      // size limit also bounds the buffers that readValue allocates from this length.
      if (shape.length != field.length || field.length > blockSize_) corrupt();
      if (in.ReadBoolean()) {
        TffValidityCheck check;
        check.picture = in.ReadString();
        check.hasMinimum = in.ReadBoolean();
        check.hasMaximum = in.ReadBoolean();
        check.hasDefault = in.ReadBoolean();
        // An absent value consumes nothing from the stream and stays empty.
        auto readValue = [&](std::string& value, bool present) {
          if (!present) return;
          value.resize(static_cast<size_t>(field.length));
          in.ReadRaw(value.data(), value.size());
        };
        readValue(check.minimum, check.hasMinimum);
        readValue(check.maximum, check.hasMaximum);
        readValue(check.defaultValue, check.hasDefault);
        field.validity = std::move(check);
      }
      read.fields_.push_back(std::move(field));
    }
    // Relayout overwrites the offsets, so the stored ones are set aside for comparison. Lengths 4
    // and 8 stored with offsets 0 and 6 are refused, because the layout puts the second field at
    // 4.
    std::vector<int32_t> offsets;
    for (const auto& field : read.fields_) offsets.push_back(field.offset);
    read.Relayout();
    for (size_t i = 0; i < read.fields_.size(); ++i)
      if (offsets[i] != read.fields_[i].offset) corrupt();
    if (in.ReadInteger() != read.logicalRecordLength_) corrupt();
    int32_t indexCount = in.ReadInteger();
    if (indexCount < 1 || indexCount > kMaxIndexes) corrupt();
    // Starts at 1 because the constructor of read has already supplied index 0.
    for (int32_t i = 1; i < indexCount; ++i) {
      TffIndexDescriptor index;
      index.number = i;
      index.name = in.ReadString();
      index.description = in.ReadString();
      index.fileNumber = in.ReadInteger();
      index.keyLength = in.ReadInteger();
      index.fieldCount = in.ReadInteger();
      if (index.fileNumber < 0 || index.fileNumber >= fileCount) corrupt();
      if (index.fieldCount == 0 || index.fieldCount < -1 || index.fieldCount > kMaxIndexFields) corrupt();
      // Does not run for a fieldCount of -1, leaving fields and helpers empty.
      for (int32_t f = 0; f < index.fieldCount; ++f) {
        int32_t field = in.ReadInteger();
        if (field < 0 || field >= fieldCount) corrupt();
        index.fields.push_back(field);
        // Looks at the next tag without consuming it. An empty name is pushed when no helper was
        // stored, which keeps helpers parallel to fields.
        index.helpers.push_back(in.PeekTag() == BinaryValueReader::kTagString ? in.ReadString() : std::string());
      }
      index.allowDuplicates = in.ReadBoolean();
      index.ascending = in.ReadBoolean();
      index.caseInsensitive = in.ReadBoolean();
      if (index.keyLength < 1 || index.keyLength > kMaxKeyLength) corrupt();
      // A fieldless index has nothing to derive its key length from, so only the range check above
      // applies to it.
      if (index.fieldCount > 0 && index.keyLength != read.ComputeKeyLength(index)) corrupt();
      read.indexes_.push_back(std::move(index));
    }
    // Covers what the item-by-item checks leave open, such as duplicate names and a record too
    // long for the block.
    read.CheckValid();
  } catch (const StreamFormatError&) {
    corrupt();
  }
  // The replacement is the last step, so a raise before it leaves this object untouched. The flag
  // is carried over first, or loading would make a read-only dictionary writable.
  read.readOnly_ = readOnly_;
  *this = std::move(read);
}

}  // namespace ff
