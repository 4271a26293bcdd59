/*
 * Translates field types between the engine and the datasets in both directions. Opening a table
 * turns each engine descriptor into a dataset type and size, and creating a table from definitions
 * turns a dataset type back into an engine type and units. The two directions are not inverses:
 * several engine types share one dataset type, so fftWord32 opens as ftInteger, which is created
 * as fftInt32. The functions keep no state, so they can be called in any order.
 */
#include "engine/client/FieldTypeMap.h"

#include "engine/table/DataDictionary.h"

namespace ff {

namespace {
constexpr int32_t kLongStringLimit = 8192;  // longer string fields open as memos
}

std::string_view FieldTypeName(TFieldType type) {
  static constexpr std::string_view kNames[] = {
      "Unknown", "String",     "Smallint", "Integer",     "Word",      "Boolean",    "Float",    "Currency", "BCD",
      "Date",    "Time",       "DateTime", "Bytes",       "VarBytes",  "AutoInc",    "Blob",     "Memo",     "Graphic",
      "FmtMemo", "ParadoxOle", "DBaseOle", "TypedBinary", "FixedChar", "WideString", "Largeint", "Guid"};
  // The enum value is the index, so the names must stay in the order of TFieldType. ftGuid is 25,
  // the last of the 26 entries; a value of 26 or more gives "Unknown" instead of reading past the
  // table.
  return type < std::size(kNames) ? kNames[type] : "Unknown";
}

// Covers the seven BLOB types that FieldTypeForEngine can return. TField::IsBlob depends on this
// list, so a new BLOB type has to be added in both places.
bool IsBlobFieldType(TFieldType type) {
  switch (type) {
    case ftBlob:
    case ftMemo:
    case ftGraphic:
    case ftFmtMemo:
    case ftParadoxOle:
    case ftDBaseOle:
    case ftTypedBinary:
      return true;
    default:
      return false;
  }
}

// The size is nonzero only for strings and byte arrays; for the other types it is 0 because the
// type alone settles the width.
OpenedFieldType FieldTypeForEngine(const TffFieldDescriptor& field) {
  switch (field.type) {
    case fftBoolean:
      return {ftBoolean, 0};
    case fftChar:
    case fftWideChar:
      return {ftString, 1};
    case fftByte:
    case fftWord16:
      return {ftWord, 0};
    case fftWord32:
    case fftInt32:
      return {ftInteger, 0};
    case fftInt8:
    case fftInt16:
      return {ftSmallint, 0};
    case fftAutoInc:
      return {ftAutoInc, 0};
    case fftSingle:
    case fftDouble:
    case fftExtended:
    case fftComp:
      return {ftFloat, 0};
    case fftCurrency:
      return {ftCurrency, 0};
    case fftStDate:
      return {ftDate, 0};
    case fftStTime:
      return {ftTime, 0};
    case fftDateTime:
      return {ftDateTime, 0};
    case fftBLOB:
    case fftBLOBFile:
      return {ftBlob, 0};
    case fftBLOBMemo:
      return {ftMemo, 0};
    case fftBLOBFmtMemo:
      return {ftFmtMemo, 0};
    case fftBLOBOLEObj:
      return {ftParadoxOle, 0};
    case fftBLOBGraphic:
      return {ftGraphic, 0};
    case fftBLOBDBSOLEObj:
      return {ftDBaseOle, 0};
    case fftBLOBTypedBin:
      return {ftTypedBinary, 0};
    case fftByteArray:
      return {ftBytes, field.length};
    case fftShortString:
    case fftShortAnsiStr:
      // One byte of the stored length is not text, so a length of 21 gives a string of 20
      // characters.
      return {ftString, field.length - 1};
    case fftNullString:
    case fftNullAnsiStr:
      // The limit itself still counts as a string: length 8192 opens as ftString of size 8191,
      // while 8193 opens as ftMemo with size 0.
      if (field.length > kLongStringLimit) return {ftMemo, 0};
      return {ftString, field.length - 1};
    case fftWideString:
      if (field.length > kLongStringLimit) return {ftMemo, 0};
      // The length is in bytes at two per character, with one character taken off: 42 bytes give
      // 42 / 2 - 1 = 20. The limit above is compared in bytes too, so the longest wide string has
      // 4095 characters.
      return {ftString, field.length / 2 - 1};
    default:
      return {ftUnknown, 0};
  }
}

std::optional<CreatedFieldType> EngineTypeForField(TFieldType type, int32_t size) {
  switch (type) {
    case ftBoolean:
      return CreatedFieldType{fftBoolean, 1};
    case ftWord:
      return CreatedFieldType{fftWord16, 2};
    case ftInteger:
      return CreatedFieldType{fftInt32, 4};
    case ftSmallint:
      return CreatedFieldType{fftInt16, 2};
    case ftAutoInc:
      return CreatedFieldType{fftAutoInc, 4};
    case ftFloat:
      return CreatedFieldType{fftDouble, 8};
    case ftCurrency:
    // BCD has no engine type of its own here, so such a field comes back as ftCurrency when the
    // table is opened.
    case ftBCD:
      return CreatedFieldType{fftCurrency, 8};
    case ftDate:
      return CreatedFieldType{fftStDate, 4};
    case ftTime:
      return CreatedFieldType{fftStTime, 4};
    case ftDateTime:
      return CreatedFieldType{fftDateTime, 8};
    case ftBlob:
      return CreatedFieldType{fftBLOB, 0};
    case ftMemo:
      return CreatedFieldType{fftBLOBMemo, 0};
    case ftFmtMemo:
      return CreatedFieldType{fftBLOBFmtMemo, 0};
    case ftParadoxOle:
      return CreatedFieldType{fftBLOBOLEObj, 0};
    case ftGraphic:
      return CreatedFieldType{fftBLOBGraphic, 0};
    case ftDBaseOle:
      return CreatedFieldType{fftBLOBDBSOLEObj, 0};
    case ftTypedBinary:
      return CreatedFieldType{fftBLOBTypedBin, 0};
    case ftBytes:
      return CreatedFieldType{fftByteArray, size};
    case ftVarBytes:
      // A size of 256 is accepted and 257 is refused. The field is stored as a short string and
      // therefore reopens as ftString.
      if (size > 256) return std::nullopt;
      return CreatedFieldType{fftShortString, size};
    case ftString:
    case ftFixedChar:
    case ftGuid:
      return CreatedFieldType{fftNullString, size};
    case ftWideString:
      return CreatedFieldType{fftWideString, size};
    default:
      // ftUnknown and ftLargeint end here.
      return std::nullopt;
  }
}

}  // namespace ff
