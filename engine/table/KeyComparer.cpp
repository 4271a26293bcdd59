/*
 * Decides the order of two keys of one index straight from their bytes. The constructor lays the
 * index's fields end to end and notes where the null flags begin after them; Compare then walks
 * those fields, settles nulls from the flags and hands two present values to CompareValues, which
 * picks the rule for the field's type. The offsets are fixed once built, so they must match the
 * layout of the keys passed in. An index without fields skips all this and compares reference
 * numbers.
 */
#include "engine/table/KeyComparer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/common/Exceptions.h"
#include "engine/common/MessageTables.h"
#include "engine/table/BlockFormat.h"
#include "engine/table/StringCollator.h"
#include "platform/Win1252.h"

namespace ff {

namespace {

using blk::Load;

// Uses only < and no subtraction, so unsigned and extreme values can't overflow into the wrong
// sign.
template <typename T>
int Order(T x, T y) {
  return x < y ? -1 : (y < x ? 1 : 0);
}

// Rebuilds an 80-bit extended number from its 64-bit mantissa and its sign and exponent word,
// without needing the same type on the host. For 1.0 the mantissa is 2^63 and the exponent 16383,
// giving 2^63 * 2^-63.
long double LoadExtended(const uint8_t* p) {
  uint64_t mantissa = Load<uint64_t>(p);
  uint16_t top = Load<uint16_t>(p + 8);
  int exponent = top & 0x7FFF;
  bool negative = (top & 0x8000) != 0;
  long double value =
      (exponent == 0 && mantissa == 0) ? 0.0L : std::ldexp(static_cast<long double>(mantissa), exponent - 16383 - 63);
  return negative ? -value : value;
}

unsigned char FoldAscii(unsigned char c) { return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 32) : c; }

int CompareBytes(const uint8_t* a, size_t aLength, const uint8_t* b, size_t bLength, bool fold, bool ansiFold) {
  size_t common = std::min(aLength, bLength);
  for (size_t i = 0; i < common; ++i) {
    unsigned char x = a[i], y = b[i];
    if (fold) {
      x = ansiFold ? platform::AnsiUpperChar(x) : FoldAscii(x);
      y = ansiFold ? platform::AnsiUpperChar(y) : FoldAscii(y);
    }
    if (x != y) return x < y ? -1 : 1;
  }
  // When the common part is equal the shorter string comes first: AB before ABC.
  return Order(aLength, bLength);
}

// Without a zero byte inside the limit the whole limit counts, so a field filled to the end needs
// no terminator.
size_t ZeroTerminatedLength(const uint8_t* p, size_t limit) {
  const void* zero = std::memchr(p, 0, limit);
  return zero ? static_cast<size_t>(static_cast<const uint8_t*>(zero) - p) : limit;
}

// Wide strings in a key are unaligned little-endian code units; copies them out for the collation.
size_t LoadWide(const uint8_t* p, size_t maxUnits, char16_t* out) {
  size_t n = 0;
  for (; n < maxUnits; ++n) {
    char16_t unit = static_cast<char16_t>(p[2 * n] | (p[2 * n + 1] << 8));
    if (unit == 0) break;
    out[n] = unit;
  }
  return n;
}

}  // namespace

uint64_t ReadReference(const uint8_t* key) { return Load<uint64_t>(key); }

KeyComparer::KeyComparer(const TffDataDictionary& dictionary, int32_t index) {
  const auto& descriptor = dictionary.Index(index);
  keyLength_ = descriptor.keyLength;
  descending_ = !descriptor.ascending;
  caseInsensitive_ = descriptor.caseInsensitive;
  // Leaves parts_ empty, which is how Compare knows a reference index.
  if (descriptor.fieldCount <= 0) return;
  int32_t offset = 0;
  for (int32_t field : descriptor.fields) {
    const auto& f = dictionary.Field(field);
    parts_.push_back({offset, f.length, f.type});
    hasBlob_ = hasBlob_ || IsBlobType(f.type);
    offset += f.length;
  }
  // Fields of 4 and 11 bytes start at 0 and 4, and the flags at 15.
  flagsOffset_ = offset;
}

int KeyComparer::CompareValues(const KeyField& part, const uint8_t* a, const uint8_t* b, int32_t partial) const {
  size_t length = static_cast<size_t>(part.length);
  switch (part.type) {
    case fftBoolean:
      // Any non-zero byte counts as true, so 1 and 255 are equal.
      return Order(a[0] != 0, b[0] != 0);
    case fftChar:
      if (caseInsensitive_) return Order(platform::AnsiUpperChar(a[0]), platform::AnsiUpperChar(b[0]));
      return Order(a[0], b[0]);
    case fftByte:
      return Order(a[0], b[0]);
    case fftWideChar: {
      char16_t x = static_cast<char16_t>(a[0] | (a[1] << 8)), y = static_cast<char16_t>(b[0] | (b[1] << 8));
      return collation::CompareWide(&x, 1, &y, 1, caseInsensitive_);
    }
    case fftWord16:
      return Order(Load<uint16_t>(a), Load<uint16_t>(b));
    case fftWord32:
    case fftAutoInc:
      return Order(Load<uint32_t>(a), Load<uint32_t>(b));
    case fftInt8:
      return Order(static_cast<int8_t>(a[0]), static_cast<int8_t>(b[0]));
    case fftInt16:
      return Order(Load<int16_t>(a), Load<int16_t>(b));
    case fftInt32:
    case fftStDate:
    case fftStTime:
      return Order(Load<int32_t>(a), Load<int32_t>(b));
    case fftSingle:
      return Order(Load<float>(a), Load<float>(b));
    case fftDouble:
    case fftDateTime:
      return Order(Load<double>(a), Load<double>(b));
    case fftExtended:
      return Order(LoadExtended(a), LoadExtended(b));
    case fftComp:
    case fftCurrency:
      return Order(Load<int64_t>(a), Load<int64_t>(b));
    case fftByteArray: {
      int c = std::memcmp(a, b, length);
      return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    case fftShortString:
    case fftShortAnsiStr: {
      // The first byte is the length. It is capped at the room in the field, so in an 11-byte
      // field a length byte of 200 counts as 10.
      size_t aLength = std::min<size_t>(a[0], length - 1), bLength = std::min<size_t>(b[0], length - 1);
      if (partial > 0) aLength = std::min<size_t>(aLength, partial), bLength = std::min<size_t>(bLength, partial);
      if (part.type == fftShortString) return CompareBytes(a + 1, aLength, b + 1, bLength, caseInsensitive_, true);
      return collation::CompareAnsi(a + 1, aLength, b + 1, bLength, caseInsensitive_);
    }
    case fftNullString:
    case fftNullAnsiStr: {
      size_t limit = length - 1;
      if (partial > 0) limit = std::min<size_t>(limit, partial);
      size_t aLength = ZeroTerminatedLength(a, limit), bLength = ZeroTerminatedLength(b, limit);
      if (part.type == fftNullString) return CompareBytes(a, aLength, b, bLength, caseInsensitive_, false);
      return collation::CompareAnsi(a, aLength, b, bLength, caseInsensitive_);
    }
    case fftWideString: {
      // The last two bytes are kept out: a 22-byte field gives at most 10 units.
      size_t units = (length - 2) / 2;
      if (partial > 0) units = std::min<size_t>(units, partial);
      char16_t x[TffDataDictionary::kMaxKeyLength / 2], y[TffDataDictionary::kMaxKeyLength / 2];
      size_t xn = LoadWide(a, units, x), yn = LoadWide(b, units, y);
      return collation::CompareWide(x, xn, y, yn, caseInsensitive_);
    }
    default:
      RaiseGeneralError(gen::kCannotCompareBlobs);
  }
}

int KeyComparer::Compare(const uint8_t* a, const uint8_t* b, int32_t fieldCount, int32_t partialLength) const {
  if (parts_.empty()) return Order(ReadReference(a), ReadReference(b));
  if (hasBlob_) RaiseGeneralError(gen::kCannotCompareBlobs);
  int32_t count = FieldCount();
  if (fieldCount > 0 && fieldCount < count) count = fieldCount;
  const uint8_t* aFlags = a + flagsOffset_;
  const uint8_t* bFlags = b + flagsOffset_;
  for (int32_t i = 0; i < count; ++i) {
    const KeyField& part = parts_[static_cast<size_t>(i)];
    // Field i has bit i % 8 of flag byte i / 8: field 10 is bit 2 of byte 1.
    bool aNull = (aFlags[i / 8] >> (i % 8)) & 1;
    bool bNull = (bFlags[i / 8] >> (i % 8)) & 1;
    int result;
    if (aNull || bNull) {
      result = aNull == bNull ? 0 : (aNull ? -1 : 1);
    } else {
      // The prefix applies to the last field compared, not the last of the index; earlier fields
      // must match in full.
      int32_t partial = (partialLength > 0 && i == count - 1) ? partialLength : 0;
      result = CompareValues(part, a + part.keyOffset, b + part.keyOffset, partial);
    }
    // The null result is turned round too, so a descending index puts nulls last.
    if (result != 0) return descending_ ? -result : result;
  }
  return 0;
}

}  // namespace ff
