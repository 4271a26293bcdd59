// BLOBs inside a table file: BLOB blocks cut into 64-byte-aligned segments.
//
// On-disk invariants this layer keeps (after every commit):
//  1. A BLOB block is "FFBH"; its segments start at offset 28, each a multiple of 64 bytes long
//     and at most MaxSegmentSize(); together they cover the block from 28 up to a 64-byte
//     boundary. Offset 16 counts the block's live (not "D") segments.
//  2. A BLOB number is the byte position of its "H" segment (64 bytes): BLOB length (4), content
//     segment count (4), first lookup segment ("none" = low half -1).
//  3. Lookup segments ("L") are chained from the header; they list, in data order, exactly
//     count content segments ("C") as (position, bytes) entries. Content segments are chained in
//     the same order; the bytes of all entries add up to the BLOB length.
//  4. Every "D" segment is in the one doubly linked chain from header offset 80 to 88 (next at
//     segment offset 4, previous at 12, -1 in both halves at the ends); its data area is "0"s.
//  5. Header offset 76 counts the "H" segments.
// All changes go through the transaction's block copies, so a rollback restores the chain, the
// counts and every segment together.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "engine/table/BlockFormat.h"
#include "engine/table/BufferManager.h"

namespace ff {

class TableFile;

namespace blob {
constexpr uint32_t kBlockSignature = 0x48424646;  // "FFBH"
constexpr size_t kLiveSegments = 16;
constexpr size_t kFirstSegment = 28;
constexpr uint32_t kAlign = 64;
constexpr size_t kSegmentHeader = 20;
constexpr size_t kEntrySize = 12;
constexpr uint8_t kHeader = 'H';
constexpr uint8_t kLookup = 'L';
constexpr uint8_t kContent = 'C';
constexpr uint8_t kDeleted = 'D';
constexpr uint64_t kNoSegment = 0xFFFFFFFFull;         // "none": low half -1
constexpr uint64_t kChainEnd = 0xFFFFFFFFFFFFFFFFull;  // end of the deleted chain
// A BLOB's length is kept in 32 bits; beyond this it could not be addressed by offsets.
constexpr uint64_t kMaxLength = 0x7FFFFFFF;
// A link whose low half is -1 points nowhere.
constexpr bool IsNone(uint64_t link) { return (link & 0xFFFFFFFFull) == 0xFFFFFFFFull; }
}  // namespace blob

class BlobStore {
 public:
  explicit BlobStore(TableFile& table) : table_(table) {}

  uint32_t MaxSegmentSize() const;
  // A new, empty BLOB; its number goes into the record's field.
  uint64_t Create(Transaction& tx);
  // Writes at offset (not beyond the length); the length grows to offset + size when larger.
  void Write(Transaction& tx, uint64_t number, uint32_t offset, uint32_t size, const uint8_t* data);
  // Raises what Create or Write would refuse, writing nothing (the table's CheckAdd and its kin).
  void CheckCreate() const;
  void CheckWrite(const Transaction& tx, uint64_t number, uint32_t offset, uint32_t size);
  // Copies up to size bytes from offset; returns how many there were.
  uint32_t Read(const Transaction* tx, uint64_t number, uint32_t offset, uint32_t size, uint8_t* data);
  uint32_t Length(const Transaction* tx, uint64_t number);
  void Truncate(Transaction& tx, uint64_t number, uint32_t length);
  void Delete(Transaction& tx, uint64_t number);

  // Checks a BLOB number's form and that it names a live BLOB.
  void CheckNumber(const Transaction* tx, uint64_t number);

  struct Entry {
    uint64_t position;
    uint32_t bytes;
  };
  struct Layout {
    uint32_t length = 0;
    std::vector<uint64_t> lookups;
    std::vector<Entry> entries;
  };
  // The BLOB's lookup segments and content entries, every link checked (for readers and the
  // verifier).
  Layout ReadLayout(const Transaction* tx, uint64_t number);

 private:
  uint32_t BlockOf(uint64_t position) const;
  size_t OffsetOf(uint64_t position) const;
  // The segment's bytes as the transaction sees them, checked to lie in a BLOB block.
  const uint8_t* SegmentFor(BlockRef& ref, const Transaction* tx, uint64_t position, uint64_t number);
  uint8_t* ModifySegment(Transaction& tx, uint64_t position);
  uint16_t SegmentLength(const uint8_t* segment) const { return blk::Get16(segment, 2); }
  void CheckPosition(const Transaction* tx, uint64_t position, uint64_t number);

  // A live segment of size bytes (a multiple of 64), of the given kind.
  uint64_t Allocate(Transaction& tx, uint32_t size, uint8_t kind);
  uint64_t NewBlobBlock(Transaction& tx, uint32_t size);
  void Unlink(Transaction& tx, uint64_t position);
  // Marks a segment free and appends it to the deleted chain; live says whether it was counted.
  // filled says its data area already holds the "0"s of a free segment (the rest of one cut).
  void Release(Transaction& tx, uint64_t position, uint32_t size, bool live, bool filled = false);
  void AdjustLive(Transaction& tx, uint64_t position, int delta);
  void WriteLayout(Transaction& tx, uint64_t number, Layout& layout, size_t expectedEntries);
  [[noreturn]] void Corrupt(uint64_t number, const char* detail) const;

  TableFile& table_;
  // Free segments by size, built from the deleted chain when the writing transaction first needs
  // one; the segments it frees itself are kept apart and reused first. Each entry is checked
  // again before use (a nested level's rollback can make one stale), and both lists are rebuilt
  // for the next transaction, so a rollback or commit needs no bookkeeping here.
  void PrepareFreeLists(Transaction& tx);
  uint64_t TakeFrom(std::multimap<uint32_t, uint64_t>& list, Transaction& tx, uint32_t size);
  uint64_t listsFor_ = 0;  // serial of the transaction the lists belong to
  std::multimap<uint32_t, uint64_t> free_;
  std::multimap<uint32_t, uint64_t> freedHere_;
};

}  // namespace ff
