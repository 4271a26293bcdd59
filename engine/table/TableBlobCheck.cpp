// The verifier's BLOB checks: the invariants listed in BlobStore.h.
#include <map>
#include <set>

#include "engine/common/Exceptions.h"
#include "engine/table/BlobStore.h"
#include "engine/table/FieldTypes.h"
#include "engine/table/TableVerifier.h"

namespace ff {

using namespace blk;

namespace {

std::string Hex(uint64_t v) {
  char text[32];
  std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(v));
  return text;
}

}  // namespace

// Segments are gathered from the blocks first, then compared with the free chain, the header's
// counts, the BLOB layouts and the records. The last steps look positions up in the sets the block
// walk fills, so that walk has to stay first. uses_ and liveSlots_ are only read for their state
// here, so the steps that fill them must have run before.
void TableVerifier::CheckBlobs() {
  BlobStore& blobs = table_.Blobs();
  const uint32_t end = uint32_t(blob::kFirstSegment) + blobs.MaxSegmentSize();
  std::set<uint64_t> headers;
  std::set<uint64_t> deleted;
  std::map<uint64_t, int> owned;  // lookup and content segments: how many BLOBs list them
  for (uint32_t block = 1; block < used_; ++block) {
    // Blocks already claimed for another use are passed over. One without the BLOB signature is
    // left unclaimed here.
    if (uses_[block] != Use::kNone) continue;
    BlockRef ref = table_.ReadBlock(nullptr, block);
    const uint8_t* d = ref.Data();
    if (Get32(d, kSignature) != blob::kBlockSignature) continue;
    Claim(block, Use::kOther, "a BLOB block");
    // A segment is known by its byte position in the file. With 4096-byte blocks, offset 64 of
    // block 5 is (5 << 12) + 64 = 20544.
    uint64_t base = uint64_t(block) << table_.Log2BlockSize();
    uint32_t live = 0;
    for (uint32_t at = uint32_t(blob::kFirstSegment); at < end;) {
      uint8_t kind = d[at];
      uint16_t length = Get16(d, at + 2);
      // A length of 0 would leave the walk standing at the same offset, and one reaching past end
      // would carry it out of the segment area.
      if (length < blob::kAlign || length % blob::kAlign != 0 || at + length > end)
        Fail("BLOB block " + std::to_string(block) + " has a segment of length " + std::to_string(length) +
             " at offset " + std::to_string(at));
      if (kind == blob::kHeader)
        headers.insert(base + at);
      else if (kind == blob::kDeleted)
        deleted.insert(base + at);
      else if (kind == blob::kLookup || kind == blob::kContent)
        owned[base + at] = 0;
      else
        Fail("BLOB block " + std::to_string(block) + " has a segment of kind " + std::to_string(kind));
      if (kind != blob::kDeleted) ++live;
      at += length;
    }
    if (Get32(d, blob::kLiveSegments) != live)
      Fail("BLOB block " + std::to_string(block) + " counts " + std::to_string(Get32(d, blob::kLiveSegments)) +
           " live segments, it holds " + std::to_string(live));
  }

  BlockRef header = table_.ReadBlock(nullptr, 0);
  uint64_t position = Get64(header.Data(), hdr::kFirstDeletedBlob);
  uint64_t last = Get64(header.Data(), hdr::kLastDeletedBlob);
  uint32_t blobCount = Get32(header.Data(), hdr::kBlobCount);
  header = BlockRef();
  uint64_t previous = blob::kChainEnd;
  size_t chained = 0;
  while (!blob::IsNone(position)) {
    // Membership in deleted is tested before the block is read, so the chain can't lead to a block
    // outside the file. The count ends a loop: with 3 free segments, a fourth step fails.
    if (!deleted.count(position) || ++chained > deleted.size())
      Fail("the deleted BLOB chain reaches " + Hex(position) + ", which is not a free segment");
    uint64_t offset = position & (table_.BlockSize() - 1);
    BlockRef ref = table_.ReadBlock(nullptr, uint32_t(position >> table_.Log2BlockSize()));
    const uint8_t* segment = ref.Data() + offset;
    // Two links match when they are equal or when IsNone accepts both, so differing end-of-chain
    // values are not reported.
    if (Get64(segment, 12) != previous && !(blob::IsNone(previous) && blob::IsNone(Get64(segment, 12))))
      Fail("free BLOB segment " + Hex(position) + " links back to " + Hex(Get64(segment, 12)));
    previous = position;
    position = Get64(segment, 4);
  }
  // The loop only limits the count from above. This finds free segments that the chain leaves out.
  if (chained != deleted.size())
    Fail("the deleted BLOB chain holds " + std::to_string(chained) + " of " + std::to_string(deleted.size()) +
         " free segments");
  if (!(blob::IsNone(previous) && blob::IsNone(last)) && previous != last)
    Fail("the deleted BLOB chain ends at " + Hex(previous) + ", the header says " + Hex(last));
  if (headers.size() != blobCount)
    Fail("the file holds " + std::to_string(headers.size()) + " BLOBs, the header says " + std::to_string(blobCount));

  for (uint64_t number : headers) {
    BlobStore::Layout layout;
    try {
      layout = blobs.ReadLayout(nullptr, number);
    } catch (const EffException& e) {
      Fail(e.what());
    }
    for (uint64_t lookup : layout.lookups) ++owned[lookup];
    for (const auto& entry : layout.entries) ++owned[entry.position];
  }
  // Entries start at 0 in the block walk, so a segment that no BLOB lists shows up here with 0
  // owners, and one listed twice with 2.
  for (const auto& [segment, owners] : owned)
    if (owners != 1) Fail("BLOB segment " + Hex(segment) + " belongs to " + std::to_string(owners) + " BLOBs");

  const TffDataDictionary& dict = table_.Dictionary();
  uint32_t perBlock = table_.RecordsPerBlock();
  for (size_t slot = 0; slot < liveSlots_.size(); ++slot) {
    if (!liveSlots_[slot]) continue;
    // Slots are numbered through the whole file. With 10 records per block, slot 23 is the fourth
    // slot (index 3) of block 2.
    uint64_t ref = (uint64_t(slot / perBlock) << table_.Log2BlockSize()) + data::kFirstSlot +
                   uint64_t(slot % perBlock) * table_.SlotLength();
    recordBuffer_.resize(size_t(dict.GetRecordLength()));
    table_.ReadRecord(nullptr, ref, recordBuffer_.data());
    for (int32_t field = 0; field < dict.FieldCount(); ++field) {
      if (!IsBlobType(dict.Field(field).type) || dict.IsRecordFieldNull(field, recordBuffer_.data())) continue;
      uint64_t number = Get64(recordBuffer_.data(), size_t(dict.GetFieldOffset(field)));
      // The number 0 passes as a field without a BLOB. The test runs one way only: a BLOB that no
      // record names is not reported here.
      if (number != 0 && !headers.count(number))
        Fail("record " + std::to_string(ref) + " names BLOB " + Hex(number) + ", which does not exist");
    }
  }
}

}  // namespace ff
