// The two block forms of a record set.
//
// Invariants (the compressed form, without its use stamp, is the stored form of a word's record
// set in the Words table, so these are a file format):
//  1. Every field is a 32-bit little-endian integer at a fixed offset.
//  2. Copy block: stamp @0, count @4 (>= 0), size @8 = bitmap bytes + 12, bitmap @12.
//  3. Compressed block: stamp @0, count @4 = minus the set bits (0 for an empty set), size @8
//     counted from offset 0, first @12, last @16 (= first for 0 or 1 bits), method @20 (1..5),
//     payload @24.
//  4. A block is compressed when its count is negative. A block whose count is 0 is an empty set
//     whatever its form, so an empty compressed block never lends its header as bitmap bytes.
//  5. Stored row data = bytes 4 .. size-1 of the compressed block; its length is size - 4.
#pragma once

#include <cstdint>
#include <cstring>

namespace rb::block {

constexpr int kUseStamp = 0;
constexpr int kCount = 4;
constexpr int kSize = 8;
constexpr int kBitmap = 12;
constexpr int kFirst = 12;
constexpr int kLast = 16;
constexpr int kMethod = 20;
constexpr int kPayload = 24;

constexpr int kCopyHeaderSize = 12;
constexpr int kCompressedHeaderSize = 24;
// Bytes of a compressed block that are not stored (the use stamp).
constexpr int kStoredOffset = 4;

inline int32_t Get(const uint8_t* block, int offset) {
  const uint8_t* p = block + offset;
  return static_cast<int32_t>(uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24);
}

inline void Put(uint8_t* block, int offset, int32_t value) {
  const uint32_t v = static_cast<uint32_t>(value);
  uint8_t* p = block + offset;
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v >> 16);
  p[3] = static_cast<uint8_t>(v >> 24);
}

inline void Put16(uint8_t* at, uint16_t value) {
  at[0] = static_cast<uint8_t>(value);
  at[1] = static_cast<uint8_t>(value >> 8);
}

inline uint16_t Get16(const uint8_t* at) { return static_cast<uint16_t>(at[0] | at[1] << 8); }

inline bool IsCompressed(const uint8_t* block) { return Get(block, kCount) < 0; }

}  // namespace rb::block
