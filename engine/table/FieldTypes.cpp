/*
 * Works out how many bytes a field takes and which units and decimal places it keeps, and maps
 * types to names and back. ShapeField first limits size and decimals by type range, then its
 * switch settles the length. The range tests rely on the numeric order of TffFieldType, where
 * related types sit side by side. Both name lookups scan one constant table.
 */
#include "engine/table/FieldTypes.h"

#include <algorithm>
#include <array>

#include "engine/common/Exceptions.h"
#include "engine/common/MessageTables.h"

namespace ff {

namespace {

// One row for each type IsKnownFieldType accepts: 26 from 0 to 25 and 6 from 45 to 50. A new type
// needs a larger array size as well as a row.
constexpr std::array<std::pair<TffFieldType, std::string_view>, 32> kNames{{
    {fftBoolean, "Boolean"},
    {fftChar, "Char"},
    {fftWideChar, "WideChar"},
    {fftByte, "Byte"},
    {fftWord16, "Word16"},
    {fftWord32, "Word32"},
    {fftInt8, "Int8"},
    {fftInt16, "Int16"},
    {fftInt32, "Int32"},
    {fftAutoInc, "AutoInc"},
    {fftSingle, "Single"},
    {fftDouble, "Double"},
    {fftExtended, "Extended"},
    {fftComp, "Comp"},
    {fftCurrency, "Currency"},
    {fftStDate, "StDate"},
    {fftStTime, "StTime"},
    {fftDateTime, "DateTime"},
    {fftBLOB, "BLOB"},
    {fftBLOBMemo, "BLOBMemo"},
    {fftBLOBFmtMemo, "BLOBFmtMemo"},
    {fftBLOBOLEObj, "BLOBOLEObj"},
    {fftBLOBGraphic, "BLOBGraphic"},
    {fftBLOBDBSOLEObj, "BLOBDBSOLEObj"},
    {fftBLOBTypedBin, "BLOBTypedBin"},
    {fftBLOBFile, "BLOBFile"},
    {fftByteArray, "ByteArray"},
    {fftShortString, "ShortString"},
    {fftShortAnsiStr, "ShortAnsiStr"},
    {fftNullString, "NullString"},
    {fftNullAnsiStr, "NullAnsiStr"},
    {fftWideString, "WideString"},
}};

// Integer types keep units up to a limit; a negative or larger value becomes the limit.
int32_t ClampUnits(int32_t units, int32_t limit) { return units < 0 || units > limit ? limit : units; }

}  // namespace

// Takes an int, so a raw number can be tested before it is cast to the enum.
bool IsKnownFieldType(int type) {
  return (type >= fftBoolean && type <= fftBLOBFile) || (type >= fftByteArray && type <= fftWideString);
}

bool IsBlobType(TffFieldType type) { return type >= fftBLOB && type <= fftBLOBFile; }

bool IsStringType(TffFieldType type) { return type >= fftShortString && type <= fftWideString; }

FieldShape ShapeField(int type, int32_t units, int32_t decimals) {
  // Sized types: a negative size means nothing, and no field can outgrow the largest block.
  if (type >= fftByteArray) units = std::clamp<int32_t>(units, 0, 65536);
  // Decimal places mean something only for the floating and money types.
  int32_t keptDecimals = type >= fftSingle && type <= fftCurrency ? decimals : 0;
  switch (type) {
    case fftBoolean:
      return {0, 0, 1};
    case fftChar:
      return {1, 0, 1};
    case fftWideChar:
      return {1, 0, 2};
    case fftByte:
      // Units of 2 stay 2, while -1 and 9 both become 3; the length is the same whatever the
      // units.
      return {ClampUnits(units, 3), 0, 1};
    case fftWord16:
      return {ClampUnits(units, 5), 0, 2};
    case fftWord32:
      return {ClampUnits(units, 10), 0, 4};
    case fftInt8:
      return {ClampUnits(units, 3), 0, 1};
    case fftInt16:
      return {ClampUnits(units, 5), 0, 2};
    case fftInt32:
      return {ClampUnits(units, 10), 0, 4};
    case fftAutoInc:
      return {10, 0, 4};
    case fftSingle:
      return {units, keptDecimals, 4};
    case fftDouble:
      return {units, keptDecimals, 8};
    case fftExtended:
      return {units, keptDecimals, 10};
    case fftComp:
      return {units, keptDecimals, 8};
    case fftCurrency:
      return {units, keptDecimals, 8};
    case fftStDate:
    case fftStTime:
      return {0, 0, 4};
    case fftDateTime:
      return {0, 0, 8};
    case fftBLOB:
    case fftBLOBMemo:
    case fftBLOBFmtMemo:
    case fftBLOBOLEObj:
    case fftBLOBGraphic:
    case fftBLOBDBSOLEObj:
    case fftBLOBTypedBin:
    case fftBLOBFile:
      return {0, 0, 8};
    case fftByteArray:
      return {units, 0, units};
    case fftShortString:
    case fftShortAnsiStr:
      return {units, 0, units + 1};
    case fftNullString:
    case fftNullAnsiStr:
      return {units, 0, units + 1};
    case fftWideString:
      // Two bytes a unit plus two more: 20 units take 42 bytes.
      return {units, 0, units * 2 + 2};
    default:
      // Reached by the reserved values 26 to 44 and by numbers out of range, which the clamping
      // above does not reject.
      RaiseGeneralError(gen::kUnknownFieldType, {type});
  }
}

std::string_view FieldTypeName(TffFieldType type) {
  for (const auto& [t, name] : kNames)
    if (t == type) return name;
  // A reserved or unknown value gives an empty view.
  return {};
}

std::optional<TffFieldType> FieldTypeFromName(std::string_view name) {
  // Folds only A to Z, so the result does not depend on the locale. Sizes are compared first,
  // which keeps std::equal from reading past a shorter name.
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
  for (const auto& [t, candidate] : kNames)
    if (candidate.size() == name.size() && std::equal(candidate.begin(), candidate.end(), name.begin(),
                                                      [&](char a, char b) { return lower(a) == lower(b); }))
      return t;
  return std::nullopt;
}

}  // namespace ff
