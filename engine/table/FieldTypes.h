// The engine's field types and what each one stores.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace ff {

enum TffFieldType : uint8_t {
  fftBoolean = 0,
  fftChar = 1,
  fftWideChar = 2,
  fftByte = 3,
  fftWord16 = 4,
  fftWord32 = 5,
  fftInt8 = 6,
  fftInt16 = 7,
  fftInt32 = 8,
  fftAutoInc = 9,
  fftSingle = 10,
  fftDouble = 11,
  fftExtended = 12,
  fftComp = 13,
  fftCurrency = 14,
  fftStDate = 15,
  fftStTime = 16,
  fftDateTime = 17,
  fftBLOB = 18,
  fftBLOBMemo = 19,
  fftBLOBFmtMemo = 20,
  fftBLOBOLEObj = 21,
  fftBLOBGraphic = 22,
  fftBLOBDBSOLEObj = 23,
  fftBLOBTypedBin = 24,
  fftBLOBFile = 25,
  fftReserved2 = 26,  // 26 to 44 are reserved and refused
  fftReserved20 = 44,
  fftByteArray = 45,
  fftShortString = 46,
  fftShortAnsiStr = 47,
  fftNullString = 48,
  fftNullAnsiStr = 49,
  fftWideString = 50,
};

// True for the values the engine knows (not reserved, not out of range).
bool IsKnownFieldType(int type);
bool IsBlobType(TffFieldType type);
bool IsStringType(TffFieldType type);

// Units and decimal places after the type's rules, and the resulting length in bytes.
struct FieldShape {
  int32_t units;
  int32_t decimals;
  int32_t length;
};
// Raises "Unknown field type encountered in a case statement [%d]" for an unknown type.
FieldShape ShapeField(int type, int32_t units, int32_t decimals);

// The type's name without its prefix ("Int32", "NullAnsiStr"), and the reverse (case-insensitive).
std::string_view FieldTypeName(TffFieldType type);
std::optional<TffFieldType> FieldTypeFromName(std::string_view name);

}  // namespace ff
