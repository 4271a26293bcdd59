// Byte layout of a table file's blocks (the file itself is described in TableFile.h).
#pragma once

#include <cstdint>
#include <cstring>

namespace ff::blk {

// Signatures as 32-bit little-endian values; in file order they read "FF\2H", "FFDH" and so on.
constexpr uint32_t kHeaderSignature = 0x48024646;
constexpr uint32_t kOldHeaderSignature = 0x48464646;
constexpr uint32_t kDataSignature = 0x48444646;
constexpr uint32_t kIndexSignature = 0x48494646;
constexpr uint32_t kStreamSignature = 0x48534646;
constexpr uint32_t kFreeSignature = 0x44414544;
constexpr uint32_t kDictionaryStreamType = 0x54434944;  // "DICT"

constexpr uint32_t kNone = 0xFFFFFFFF;
constexpr uint8_t kFiller = 0x46;
constexpr uint32_t kVersion = 21100;

// Common to every block.
constexpr size_t kSignature = 0;
constexpr size_t kNextBlock = 4;
constexpr size_t kThisBlock = 8;
constexpr size_t kLsn = 12;

// File header, block 0.
namespace hdr {
constexpr size_t kBlockSize = 16;
constexpr size_t kEncrypted = 20;
constexpr size_t kLog2BlockSize = 24;
constexpr size_t kUsedBlocks = 28;
constexpr size_t kAvailableBlocks = 32;
constexpr size_t kFirstFreeBlock = 36;
constexpr size_t kRecordCount = 40;
constexpr size_t kDeletedCount = 44;
constexpr size_t kFirstDeletedRecord = 48;
constexpr size_t kRecordLength = 56;
constexpr size_t kSlotLength = 60;
constexpr size_t kRecordsPerBlock = 64;
constexpr size_t kFirstDataBlock = 68;
constexpr size_t kLastDataBlock = 72;
constexpr size_t kBlobCount = 76;
constexpr size_t kFirstDeletedBlob = 80;
constexpr size_t kLastDeletedBlob = 88;
constexpr size_t kAutoInc = 96;
constexpr size_t kIndexCount = 100;
constexpr size_t kHasSequentialIndex = 104;
constexpr size_t kIndexHeaderBlock = 108;
constexpr size_t kFieldCount = 112;
constexpr size_t kDictionaryBlock = 116;
constexpr size_t kVersion = 120;
constexpr size_t kSize = 124;
}  // namespace hdr

// Data blocks.
namespace data {
constexpr size_t kRecordsInBlock = 16;
constexpr size_t kRecordLength = 20;
constexpr size_t kNextDataBlock = 24;
constexpr size_t kPrevDataBlock = 28;
constexpr size_t kFirstSlot = 32;
constexpr uint8_t kSlotUsed = 0;
constexpr uint8_t kSlotFree = 0xFF;
}  // namespace data

// Stream blocks.
namespace stream {
constexpr size_t kNextStreamBlock = 16;
constexpr size_t kStreamType = 20;
constexpr size_t kStreamLength = 24;
constexpr size_t kFirstStreamBlock = 28;
constexpr size_t kData = 32;
}  // namespace stream

// Index header block and B-tree pages share the first 36 bytes.
namespace page {
constexpr size_t kBlockType = 16;  // 0 index header, 1 B-tree page
constexpr size_t kLeaf = 17;
constexpr size_t kNodeLevel = 18;
constexpr size_t kRefsOnly = 19;
constexpr size_t kIndexNumber = 20;
constexpr size_t kKeyLength = 22;
constexpr size_t kKeyCount = 24;
constexpr size_t kMaxKeys = 28;
constexpr size_t kLeftChild = 32;
constexpr size_t kEntries = 36;
}  // namespace page

namespace ixhdr {
constexpr size_t kKeyLengths = 36;    // 256 x 16 bits
constexpr size_t kFlags = 548;        // 256 x 8 bits
constexpr size_t kKeyCounts = 804;    // 256 x 32 bits
constexpr size_t kRoots = 1828;       // 256 x 32 bits
constexpr size_t kPageCounts = 2852;  // 256 x 32 bits
constexpr size_t kEnd = 3876;
constexpr uint8_t kAllowDuplicates = 1;
constexpr uint8_t kRefsOnly = 2;
}  // namespace ixhdr

inline uint16_t Get16(const uint8_t* b, size_t at) {
  uint16_t v;
  std::memcpy(&v, b + at, 2);
  return v;
}
inline uint32_t Get32(const uint8_t* b, size_t at) {
  uint32_t v;
  std::memcpy(&v, b + at, 4);
  return v;
}
inline uint64_t Get64(const uint8_t* b, size_t at) {
  uint64_t v;
  std::memcpy(&v, b + at, 8);
  return v;
}
inline void Set16(uint8_t* b, size_t at, uint16_t v) { std::memcpy(b + at, &v, 2); }
inline void Set32(uint8_t* b, size_t at, uint32_t v) { std::memcpy(b + at, &v, 4); }
inline void Set64(uint8_t* b, size_t at, uint64_t v) { std::memcpy(b + at, &v, 8); }

// Any plain value at any (unaligned) position of a block or record.
template <typename T>
T Load(const uint8_t* p) {
  T value;
  std::memcpy(&value, p, sizeof value);
  return value;
}
template <typename T>
void Store(uint8_t* p, T value) {
  std::memcpy(p, &value, sizeof value);
}

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "table files are little-endian");

}  // namespace ff::blk
