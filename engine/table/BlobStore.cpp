// BLOB segments: reading, writing and freeing them (invariants in BlobStore.h).
#include "engine/table/BlobStore.h"

#include <algorithm>
#include <cstring>

#include "engine/common/EngineMessages.h"
#include "engine/common/Exceptions.h"
#include "engine/table/TableFile.h"

namespace ff {

using namespace blk;
using namespace blob;

namespace {

// 64 stays 64 and 65 becomes 128.
uint32_t RoundUp(uint64_t size) { return uint32_t((size + kAlign - 1) / kAlign * kAlign); }
uint32_t Low(uint64_t v) { return uint32_t(v); }
uint32_t High(uint64_t v) { return uint32_t(v >> 32); }

}  // namespace

// With a 4096-byte block this is 4048 / 64 = 63 units, or 4032 bytes; starting at offset 28, such
// a segment ends at 4060.
uint32_t BlobStore::MaxSegmentSize() const { return (table_.BlockSize() - 48) / kAlign * kAlign; }

uint32_t BlobStore::BlockOf(uint64_t position) const { return uint32_t(position >> table_.Log2BlockSize()); }

// The mask works only for a power-of-two block size, matching the shift in BlockOf. With 4096-byte
// blocks, position 12380 is block 3, offset 92, which is the second 64-byte step after offset 28.
size_t BlobStore::OffsetOf(uint64_t position) const { return size_t(position & (table_.BlockSize() - 1)); }

void BlobStore::Corrupt(uint64_t number, const char* detail) const {
  RaiseEngineError(msg::kBlobLinkCorrupt, {table_.Name(), Low(number), High(number), detail});
}

// Block 0 is the table's header block and holds no segments, so it is refused. When position
// equals number the caller's own BLOB number is malformed; otherwise a link stored inside the file
// is wrong, and the error says so.
void BlobStore::CheckPosition(const Transaction* tx, uint64_t position, uint64_t number) {
  uint64_t block = position >> table_.Log2BlockSize();
  size_t offset = OffsetOf(position);
  bool valid = block != 0 && block < table_.UsedBlocks(tx) && offset >= kFirstSegment &&
               (offset - kFirstSegment) % kAlign == 0 && offset + kAlign <= table_.BlockSize();
  if (valid) return;
  if (position == number) RaiseEngineError(msg::kBadBlobNumber, {table_.Name(), Low(number), High(number)});
  Corrupt(number, "");
}

// The returned pointer goes into the block held by ref, so ref must be kept as long as the pointer
// is used. The segment's kind is not checked here; callers compare the first byte themselves.
const uint8_t* BlobStore::SegmentFor(BlockRef& ref, const Transaction* tx, uint64_t position, uint64_t number) {
  CheckPosition(tx, position, number);
  uint32_t block = BlockOf(position);
  ref = table_.ReadBlock(tx, block);
  const uint8_t* d = ref.Data();
  if (Get32(d, kSignature) != kBlockSignature || Get32(d, kThisBlock) != block)
    RaiseEngineError(msg::kNotBlobBlock, {table_.Name(), block});
  const uint8_t* segment = d + OffsetOf(position);
  // The length comes from the file, so it is checked before anyone uses it: at least one 64-byte
  // unit, whole units only, and not past the end of the block.
  uint16_t length = SegmentLength(segment);
  if (length < kAlign || length % kAlign != 0 || length > MaxSegmentSize() ||
      OffsetOf(position) + length > table_.BlockSize())
    Corrupt(number, " (segment length)");
  return segment;
}

// Makes no check of the position, unlike SegmentFor, and gives the transaction's writable copy of
// the segment.
uint8_t* BlobStore::ModifySegment(Transaction& tx, uint64_t position) {
  return table_.ModifyBlock(tx, BlockOf(position)) + OffsetOf(position);
}

// A freed segment gets its own error, so a number left over from a deleted BLOB can be told from
// one that never named a header.
void BlobStore::CheckNumber(const Transaction* tx, uint64_t number) {
  BlockRef ref;
  const uint8_t* segment = SegmentFor(ref, tx, number, number);
  if (segment[0] == kDeleted) RaiseEngineError(msg::kBlobDeleted, {table_.Name(), Low(number), High(number)});
  if (segment[0] != kHeader || SegmentLength(segment) != kAlign)
    RaiseEngineError(msg::kBadBlobNumber, {table_.Name(), Low(number), High(number)});
}

// Follows the lookup chain from the header and collects entries until the header's count is
// reached. An empty BLOB has count 0, so its lookup link is never followed.
BlobStore::Layout BlobStore::ReadLayout(const Transaction* tx, uint64_t number) {
  CheckNumber(tx, number);
  Layout layout;
  BlockRef ref;
  const uint8_t* header = SegmentFor(ref, tx, number, number);
  layout.length = Get32(header, 4);
  uint32_t count = Get32(header, 8);
  uint64_t lookup = Get64(header, 12);
  uint64_t total = 0;
  // Each entry sits in a different segment, so a sane count fits in the file.
  if (uint64_t(count) * kAlign > uint64_t(table_.UsedBlocks(tx)) * table_.BlockSize()) Corrupt(number, " (count)");
  layout.entries.reserve(count);
  while (layout.entries.size() < count) {
    if (IsNone(lookup) || layout.lookups.size() > count) Corrupt(number, " (lookup chain)");
    BlockRef lookupRef;
    const uint8_t* l = SegmentFor(lookupRef, tx, lookup, number);
    if (l[0] != kLookup || Get64(l, 4) != number) Corrupt(number, " (lookup segment)");
    layout.lookups.push_back(lookup);
    // A 64-byte lookup segment holds (64 - 20) / 12 = 3 entries. Slots past the header's count are
    // ignored, so old entries left there after a truncation do not matter.
    size_t perSegment = (SegmentLength(l) - kSegmentHeader) / kEntrySize;
    for (size_t i = 0; i < perSegment && layout.entries.size() < count; ++i) {
      Entry entry{Get64(l, kSegmentHeader + i * kEntrySize), Get32(l, kSegmentHeader + i * kEntrySize + 8)};
      BlockRef contentRef;
      const uint8_t* c = SegmentFor(contentRef, tx, entry.position, number);
      // Each content segment names its owner, which catches a link to a segment that now belongs
      // to another BLOB.
      if (c[0] != kContent || Get64(c, 4) != number || entry.bytes > SegmentLength(c) - kSegmentHeader)
        Corrupt(number, " (content segment)");
      total += entry.bytes;
      layout.entries.push_back(entry);
    }
    lookup = Get64(l, 12);
  }
  if (total != layout.length) Corrupt(number, " (length)");
  return layout;
}

// Reads only the header segment, without walking the lookup chain, so damage further along goes
// unnoticed here.
uint32_t BlobStore::Length(const Transaction* tx, uint64_t number) {
  CheckNumber(tx, number);
  BlockRef ref;
  return Get32(SegmentFor(ref, tx, number, number), 4);
}

// ---- free segments ----

void BlobStore::PrepareFreeLists(Transaction& tx) {
  // The chain is walked once per transaction; later calls with the same serial keep the lists as
  // they are.
  if (listsFor_ == tx.Serial()) return;
  free_.clear();
  freedHere_.clear();
  listsFor_ = tx.Serial();
  BlockRef header = table_.ReadBlock(&tx, 0);
  uint64_t position = Get64(header.Data(), hdr::kFirstDeletedBlob);
  header = BlockRef();
  // This is at least as many segments as the file can hold, so a chain that loops back on itself
  // ends in an error instead of running forever. Ten blocks of 4096 bytes give 640.
  uint64_t limit = uint64_t(table_.UsedBlocks(&tx)) * (table_.BlockSize() / kAlign);
  for (uint64_t seen = 0; !IsNone(position); ++seen) {
    if (seen > limit) Corrupt(position, " (deleted chain)");
    BlockRef ref;
    const uint8_t* segment = SegmentFor(ref, &tx, position, position);
    if (segment[0] != kDeleted) Corrupt(position, " (deleted chain)");
    free_.emplace(SegmentLength(segment), position);
    position = Get64(segment, 4);
  }
}

uint64_t BlobStore::TakeFrom(std::multimap<uint32_t, uint64_t>& list, Transaction& tx, uint32_t size) {
  // The list is sorted by size, so the search starts at the smallest segment that fits. For 128
  // bytes with 64, 192 and 512 free, the 192-byte one is taken and its last 64 bytes are released
  // again.
  for (auto it = list.lower_bound(size); it != list.end();) {
    uint64_t position = it->second;
    it = list.erase(it);
    BlockRef ref;
    const uint8_t* segment = SegmentFor(ref, &tx, position, position);
    if (segment[0] != kDeleted) continue;  // taken back by a rolled-back level meanwhile
    uint32_t length = SegmentLength(segment);
    // The entry is out of date and the segment is now shorter. It goes back under its real size,
    // which sorts before the current place, so this loop does not meet it again.
    if (length < size) {
      list.emplace(length, position);
      continue;
    }
    ref = BlockRef();
    // Unlinking comes first because it reads the links in the segment's header. Both lengths are
    // multiples of 64, so a rest is always large enough to be a segment.
    Unlink(tx, position);
    // The rest lay in this free segment's data area, so it is "0"s already.
    if (length > size) Release(tx, position + size, length - size, false, true);
    uint8_t* s = ModifySegment(tx, position);
    Set16(s, 2, uint16_t(size));
    return position;
  }
  // 0 can mean "none found" because no segment lies in block 0.
  return 0;
}

// Expects size to be at most MaxSegmentSize(). The first segment takes size bytes and the
// remainder becomes one free segment. The live count starts at 0, and Allocate adds the new
// segment to it.
uint64_t BlobStore::NewBlobBlock(Transaction& tx, uint32_t size) {
  uint32_t block = table_.NewBlock(tx);
  uint8_t* d = table_.ModifyBlock(tx, block);
  Set32(d, kSignature, kBlockSignature);
  Set32(d, kLiveSegments, 0);
  uint64_t position = (uint64_t(block) << table_.Log2BlockSize()) + kFirstSegment;
  Set16(d + kFirstSegment, 2, uint16_t(size));
  if (size < MaxSegmentSize()) Release(tx, position + size, MaxSegmentSize() - size, false);
  return position;
}

// Tries the segments this transaction freed, then the older free ones, and adds a block only when
// neither list has a fit.
uint64_t BlobStore::Allocate(Transaction& tx, uint32_t size, uint8_t kind) {
  PrepareFreeLists(tx);
  uint64_t position = TakeFrom(freedHere_, tx, size);
  if (position == 0) position = TakeFrom(free_, tx, size);
  if (position == 0) position = NewBlobBlock(tx, size);
  uint8_t* segment = ModifySegment(tx, position);
  segment[0] = kind;
  segment[1] = 0;
  Set16(segment, 2, uint16_t(size));
  // Clears the old chain links and the "0" filler. The owner and links are still zero on return,
  // so the caller must set them before ReadLayout will accept the segment.
  std::memset(segment + 4, 0, size - 4);
  AdjustLive(tx, position, +1);
  return position;
}

void BlobStore::AdjustLive(Transaction& tx, uint64_t position, int delta) {
  uint8_t* d = table_.ModifyBlock(tx, BlockOf(position));
  // For a delta of -1 the unsigned sum wraps around, which subtracts one.
  Set32(d, kLiveSegments, Get32(d, kLiveSegments) + uint32_t(delta));
}

void BlobStore::Unlink(Transaction& tx, uint64_t position) {
  uint8_t* segment = ModifySegment(tx, position);
  uint64_t next = Get64(segment, 4);
  uint64_t previous = Get64(segment, 12);
  uint8_t* h = table_.ModifyBlock(tx, 0);
  // Both neighbours are checked before any link is changed, so a damaged chain raises with its
  // links untouched.
  for (uint64_t link : {next, previous}) {
    if (IsNone(link)) continue;
    BlockRef ref;
    if (SegmentFor(ref, &tx, link, position)[0] != kDeleted) Corrupt(position, " (deleted chain)");
  }
  // Taking B out of A, B, C points A's next at C and C's previous at A. Taking out the only
  // segment leaves both header links at "none". The in-memory lists are not touched; TakeFrom has
  // already removed its entry.
  if (IsNone(previous))
    Set64(h, hdr::kFirstDeletedBlob, IsNone(next) ? kNoSegment : next);
  else
    Set64(ModifySegment(tx, previous), 4, next);
  if (IsNone(next))
    Set64(h, hdr::kLastDeletedBlob, IsNone(previous) ? kNoSegment : previous);
  else
    Set64(ModifySegment(tx, next), 12, previous);
}

void BlobStore::Release(Transaction& tx, uint64_t position, uint32_t size, bool live, bool filled) {
  // The lists must be built before this segment joins the chain, or the walk would find it as well
  // and list it in both free_ and freedHere_.
  PrepareFreeLists(tx);
  uint8_t* h = table_.ModifyBlock(tx, 0);
  uint64_t last = Get64(h, hdr::kLastDeletedBlob);
  uint8_t* segment = ModifySegment(tx, position);
  segment[0] = kDeleted;
  segment[1] = 0;
  Set16(segment, 2, uint16_t(size));
  Set64(segment, 4, kChainEnd);
  Set64(segment, 12, IsNone(last) ? kChainEnd : last);
  // The filler starts after the 20-byte segment header, so the links just written survive.
  // Adjoining free segments are not merged.
  if (!filled) std::memset(segment + kSegmentHeader, '0', size - kSegmentHeader);
  if (IsNone(last))
    Set64(h, hdr::kFirstDeletedBlob, position);
  else
    Set64(ModifySegment(tx, last), 4, position);
  Set64(h, hdr::kLastDeletedBlob, position);
  if (live) AdjustLive(tx, position, -1);
  freedHere_.emplace(size, position);
}

// ---- BLOB operations ----

uint64_t BlobStore::Create(Transaction& tx) {
  uint64_t number = Allocate(tx, kAlign, kHeader);
  uint8_t* segment = ModifySegment(tx, number);
  Set32(segment, 4, 0);
  Set32(segment, 8, 0);
  // Allocate left zeros here, and 0 does not count as "none".
  Set64(segment, 12, kNoSegment);
  uint8_t* h = table_.ModifyBlock(tx, 0);
  Set32(h, hdr::kBlobCount, Get32(h, hdr::kBlobCount) + 1);
  return number;
}

// Brings the links on disk into line with layout after its entries changed. Content segments are
// chained again, spare lookup segments released, missing ones allocated, and the entries and
// header rewritten. The caller must have set layout.length to the sum of the entries' bytes, or
// the next ReadLayout raises.
void BlobStore::WriteLayout(Transaction& tx, uint64_t number, Layout& layout, size_t expectedEntries) {
  size_t count = layout.entries.size();
  for (size_t i = 0; i < count; ++i) {
    uint8_t* c = ModifySegment(tx, layout.entries[i].position);
    Set64(c, 4, number);
    Set64(c, 12, i + 1 < count ? layout.entries[i + 1].position : kNoSegment);
  }
  auto capacityOf = [&](uint64_t lookup) {
    BlockRef ref;
    return (SegmentLength(SegmentFor(ref, &tx, lookup, number)) - kSegmentHeader) / kEntrySize;
  };
  std::vector<size_t> capacities;
  size_t capacity = 0;
  size_t keep = 0;
  // Keeps lookup segments from the front until they hold count entries. With two segments of 3
  // slots each, count 5 keeps both, count 3 keeps one and count 0 keeps none.
  for (; keep < layout.lookups.size() && capacity < count; ++keep) {
    capacities.push_back(capacityOf(layout.lookups[keep]));
    capacity += capacities.back();
  }
  for (size_t i = keep; i < layout.lookups.size(); ++i) {
    BlockRef ref;
    // The length is read before the release because Release needs it to write the free segment.
    uint32_t length = SegmentLength(SegmentFor(ref, &tx, layout.lookups[i], number));
    ref = BlockRef();
    Release(tx, layout.lookups[i], length, true);
  }
  layout.lookups.resize(keep);
  while (capacity < count) {
    size_t wanted = std::max(count, expectedEntries) - capacity;
    // Five missing entries need 20 + 60 = 80 bytes, rounded to 128, which has room for 9. The cap
    // at MaxSegmentSize() is why the loop may need several segments.
    uint32_t size = std::min(MaxSegmentSize(), RoundUp(kSegmentHeader + kEntrySize * wanted));
    layout.lookups.push_back(Allocate(tx, size, kLookup));
    capacities.push_back((size - kSegmentHeader) / kEntrySize);
    capacity += capacities.back();
  }
  size_t entry = 0;
  for (size_t i = 0; i < layout.lookups.size(); ++i) {
    uint8_t* l = ModifySegment(tx, layout.lookups[i]);
    Set64(l, 4, number);
    Set64(l, 12, i + 1 < layout.lookups.size() ? layout.lookups[i + 1] : kNoSegment);
    // Entries are packed without gaps, because ReadLayout takes every slot of a lookup segment
    // before following its link.
    for (size_t j = 0; j < capacities[i] && entry < count; ++j, ++entry) {
      Set64(l, kSegmentHeader + j * kEntrySize, layout.entries[entry].position);
      Set32(l, kSegmentHeader + j * kEntrySize + 8, layout.entries[entry].bytes);
    }
  }
  uint8_t* header = ModifySegment(tx, number);
  Set32(header, 4, layout.length);
  Set32(header, 8, uint32_t(count));
  Set64(header, 12, layout.lookups.empty() ? kNoSegment : layout.lookups.front());
}

void BlobStore::CheckCreate() const { table_.CheckWritable(); }

// Repeats the checks Write makes before changing anything, so the two must be kept in step. An
// offset equal to the length is allowed and appends.
void BlobStore::CheckWrite(const Transaction& tx, uint64_t number, uint32_t offset, uint32_t size) {
  table_.CheckWritable();
  const Layout layout = ReadLayout(&tx, number);
  if (offset > layout.length)
    RaiseEngineError(msg::kBlobOffsetTooLong, {table_.Name(), Low(number), High(number), offset, size});
  uint64_t end = uint64_t(offset) + size;
  if (end > kMaxLength) RaiseEngineError(msg::kBlobTooLarge, {end});
}

void BlobStore::Write(Transaction& tx, uint64_t number, uint32_t offset, uint32_t size, const uint8_t* data) {
  Layout layout = ReadLayout(&tx, number);
  if (offset > layout.length)
    RaiseEngineError(msg::kBlobOffsetTooLong, {table_.Name(), Low(number), High(number), offset, size});
  // The sum is made in 64 bits, since offset + size could wrap in 32 and slip under the limit.
  uint64_t end = uint64_t(offset) + size;
  if (end > kMaxLength) RaiseEngineError(msg::kBlobTooLarge, {end});
  if (size == 0) return;
  uint64_t start = 0;
  for (size_t i = 0; i < layout.entries.size(); ++i) {
    Entry& e = layout.entries[i];
    // Only the last segment may grow into its unused tail; growing an earlier one would shift the
    // offsets of all data after it.
    uint64_t room = e.bytes;
    if (i + 1 == layout.entries.size()) {
      BlockRef ref;
      room = SegmentLength(SegmentFor(ref, &tx, e.position, number)) - kSegmentHeader;
    }
    uint64_t from = std::max<uint64_t>(start, offset);
    // Suppose one 128-byte segment holds 100 bytes and 20 more are written at offset 100. Its room
    // is 108, so 8 bytes go here, and the other 12 go into a new 64-byte segment below.
    uint64_t to = std::min<uint64_t>(start + room, end);
    if (from < to) {
      std::memcpy(ModifySegment(tx, e.position) + kSegmentHeader + (from - start), data + (from - offset), to - from);
      e.bytes = uint32_t(std::max<uint64_t>(e.bytes, to - start));
    }
    start += e.bytes;
  }
  uint32_t perSegment = MaxSegmentSize() - uint32_t(kSegmentHeader);
  size_t expected = layout.entries.size() + size_t((end - std::min(end, start) + perSegment - 1) / perSegment);
  // Here start is the end of the data placed so far. Since offset is not beyond the old length,
  // start - offset is not negative and no gap can arise.
  while (start < end) {
    uint32_t segmentSize = std::min<uint64_t>(MaxSegmentSize(), RoundUp(end - start + kSegmentHeader));
    uint64_t position = Allocate(tx, segmentSize, kContent);
    uint32_t bytes = uint32_t(std::min<uint64_t>(segmentSize - kSegmentHeader, end - start));
    std::memcpy(ModifySegment(tx, position) + kSegmentHeader, data + (start - offset), bytes);
    layout.entries.push_back({position, bytes});
    start += bytes;
  }
  // Overwriting inside the BLOB must not shorten it, so the larger end wins.
  layout.length = uint32_t(std::max<uint64_t>(layout.length, end));
  WriteLayout(tx, number, layout, expected);
}

uint32_t BlobStore::Read(const Transaction* tx, uint64_t number, uint32_t offset, uint32_t size, uint8_t* data) {
  Layout layout = ReadLayout(tx, number);
  if (offset >= layout.length) return 0;
  // At length 100, a read of 20 bytes from offset 90 ends at 100 and returns 10.
  uint64_t end = std::min<uint64_t>(uint64_t(offset) + size, layout.length);
  uint64_t start = 0;
  for (const Entry& e : layout.entries) {
    uint64_t from = std::max<uint64_t>(start, offset);
    uint64_t to = std::min<uint64_t>(start + e.bytes, end);
    if (from < to) {
      BlockRef ref;
      const uint8_t* c = SegmentFor(ref, tx, e.position, number);
      std::memcpy(data + (from - offset), c + kSegmentHeader + (from - start), to - from);
    }
    start += e.bytes;
    if (start >= end) break;
  }
  return uint32_t(end - offset);
}

void BlobStore::Truncate(Transaction& tx, uint64_t number, uint32_t length) {
  Layout layout = ReadLayout(&tx, number);
  if (length > layout.length)
    RaiseEngineError(msg::kBlobTruncateTooLong, {table_.Name(), Low(number), High(number), length, layout.length});
  std::vector<Entry> kept;
  uint64_t start = 0;
  for (const Entry& e : layout.entries) {
    // With two entries of 100 bytes, length 150 keeps the second with 50 bytes, and length 100
    // releases it. A segment that is cut keeps its full size on disk, so a later Write can fill
    // the tail again.
    if (start < length) {
      kept.push_back({e.position, uint32_t(std::min<uint64_t>(e.bytes, length - start))});
    } else {
      BlockRef ref;
      uint32_t segmentLength = SegmentLength(SegmentFor(ref, &tx, e.position, number));
      ref = BlockRef();
      Release(tx, e.position, segmentLength, true);
    }
    start += e.bytes;
  }
  layout.entries = std::move(kept);
  layout.length = length;
  // Also releases the lookup segments no longer needed. At length 0 all of them go, but the header
  // stays and the number remains valid.
  WriteLayout(tx, number, layout, layout.entries.size());
}

void BlobStore::Delete(Transaction& tx, uint64_t number) {
  // The whole layout is read before anything is released, because Release overwrites the owner and
  // links that ReadLayout checks.
  Layout layout = ReadLayout(&tx, number);
  auto release = [&](uint64_t position) {
    BlockRef ref;
    uint32_t length = SegmentLength(SegmentFor(ref, &tx, position, number));
    ref = BlockRef();
    Release(tx, position, length, true);
  };
  for (const Entry& e : layout.entries) release(e.position);
  for (uint64_t lookup : layout.lookups) release(lookup);
  // The header segment becomes a "D" segment too, so until it is reused CheckNumber reports this
  // number as deleted.
  release(number);
  uint8_t* h = table_.ModifyBlock(tx, 0);
  Set32(h, hdr::kBlobCount, Get32(h, hdr::kBlobCount) - 1);
}

}  // namespace ff
