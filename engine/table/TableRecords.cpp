// Records in data blocks, and keeping every index in step with them.
#include <cstring>

#include "engine/common/EngineMessages.h"
#include "engine/common/Exceptions.h"
#include "engine/table/BlobStore.h"
#include "engine/table/FieldTypes.h"
#include "engine/table/IndexTree.h"
#include "engine/table/TableFile.h"

namespace ff {

using namespace blk;

// A reference number is the byte position of a slot in the file: block number times block size
// plus offset. With 4096-byte blocks, 12388 splits into block 3 and offset 100. Block 0 holds the
// file header, so it can't hold records. The offset is compared with the first slot before
// anything is subtracted, as the unsigned difference would otherwise wrap. Passing proves only
// that a slot starts there, not that it is in use.
void TableFile::CheckRef(const Transaction* tx, uint64_t ref) {
  uint64_t block = ref >> log2BlockSize_;
  uint64_t offset = ref & (blockSize_ - 1);
  if (ref == 0 || block == 0 || block >= UsedBlocks(tx) || offset < data::kFirstSlot ||
      (offset - data::kFirstSlot) % slotLength_ != 0 || (offset - data::kFirstSlot) / slotLength_ >= recordsPerBlock_)
    RaiseEngineError(msg::kBadRefNumber, {name_, ref});
}

// Besides the signature, the block must carry its own number and the table's record layout, since
// slot positions are computed from this table's lengths and would be wrong for any other layout.
void TableFile::CheckDataBlock(const uint8_t* d, uint32_t number) const {
  if (Get32(d, kSignature) != kDataSignature || Get32(d, kThisBlock) != number ||
      Get32(d, data::kRecordsInBlock) != recordsPerBlock_ || Get32(d, data::kRecordLength) != recordLength_)
    RaiseEngineError(msg::kNotDataBlock, {name_, number});
}

// Index 0 has the reference number itself as its key, so it orders records by their place in the
// file and ignores the record bytes. The other indexes take their key from the record and ignore
// ref, which is why CheckAdd can pass 0 before a slot is chosen.
void TableFile::BuildKey(int32_t index, const uint8_t* record, uint64_t ref, uint8_t* key) const {
  if (index == 0)
    Set64(key, 0, ref);
  else
    dictionary_->ExtractKey(index, record, key);
}

// Appends a block to the data chain and makes its slots the whole free-slot chain. The old chain
// head is overwritten, not linked in, so this may only run when no free slot is left; ApplyAdd
// tests that first.
uint32_t TableFile::AddDataBlock(Transaction& tx) {
  uint32_t block = NewBlock(tx);
  uint8_t* h = ModifyBlock(tx, 0);
  uint8_t* d = ModifyBlock(tx, block);
  uint32_t last = Get32(h, hdr::kLastDataBlock);
  Set32(d, kSignature, kDataSignature);
  Set32(d, data::kRecordsInBlock, recordsPerBlock_);
  Set32(d, data::kRecordLength, recordLength_);
  Set32(d, data::kNextDataBlock, kNone);
  Set32(d, data::kPrevDataBlock, last);
  uint64_t base = uint64_t(block) << log2BlockSize_;
  for (uint32_t i = 0; i < recordsPerBlock_; ++i) {
    size_t at = data::kFirstSlot + size_t(i) * slotLength_;
    d[at] = data::kSlotFree;
    // A free slot is a flag byte followed by the 8-byte reference of the next free slot. With 3
    // slots of 100 bytes, the first links 100 bytes on, the second another 100, and the third
    // holds all ones, the end mark.
    uint64_t next = i + 1 < recordsPerBlock_ ? base + at + slotLength_ : ~uint64_t{0};
    Set64(d, at + 1, next);
  }
  Set64(h, hdr::kFirstDeletedRecord, base + data::kFirstSlot);
  Set32(h, hdr::kDeletedCount, Get32(h, hdr::kDeletedCount) + recordsPerBlock_);
  if (last == kNone) {
    Set32(h, hdr::kFirstDataBlock, block);
  } else {
    // The block number comes from the file, so it is checked before that block is opened for
    // change.
    if (last == 0 || last >= Get32(h, hdr::kUsedBlocks)) RaiseEngineError(msg::kBadBlockNumber, {name_, last});
    uint8_t* previous = ModifyBlock(tx, last);
    CheckDataBlock(previous, last);
    Set32(previous, data::kNextDataBlock, block);
  }
  Set32(h, hdr::kLastDataBlock, block);
  return block;
}

// Looks for another record that already has one of the new keys. Index 0 is skipped because a
// reference number can't repeat. oldRecord is null for an add; for a change it lets a key that
// still compares equal pass, as the tree would only find the record's own entry.
void TableFile::CheckUniqueKeys(const Transaction& tx, const uint8_t* record, uint64_t ownRef,
                                const uint8_t* oldRecord) {
  for (int32_t i = 1; i < IndexCount(); ++i) {
    if (dictionary_->Index(i).allowDuplicates) continue;
    uint8_t* key = keyScratch_.data();
    BuildKey(i, record, ownRef, key);
    if (oldRecord != nullptr) {
      // A record keeps its own key: only a key that now orders differently can collide.
      BuildKey(i, oldRecord, ownRef, oldKeyScratch_.data());
      if (comparers_[size_t(i)].Compare(key, oldKeyScratch_.data()) == 0) continue;
    }
    if (trees_[size_t(i)]->Contains(&tx, key)) throw EffDatabaseError(res::kKeyViolation);
  }
}

// The checks run before any block is changed, so a key violation leaves the transaction's blocks
// as they were. ModifyRecord and DeleteRecord are split the same way.
uint64_t TableFile::AddRecord(Transaction& tx, const uint8_t* record) {
  CheckAdd(tx, record);
  return ApplyAdd(tx, record);
}

void TableFile::CheckAdd(const Transaction& tx, const uint8_t* record) {
  CheckWritable();
  CheckUniqueKeys(tx, record, 0, nullptr);
}

uint64_t TableFile::ApplyAdd(Transaction& tx, const uint8_t* record) {
  KeepAutoIncAbove(tx, record);
  uint8_t* h = ModifyBlock(tx, 0);
  // AddDataBlock changes the header through its own ModifyBlock call. The head read next through h
  // is right because both pointers address the transaction's one copy of block 0.
  if (Get32(h, hdr::kDeletedCount) == 0) AddDataBlock(tx);
  uint64_t ref = Get64(h, hdr::kFirstDeletedRecord);
  CheckRef(&tx, ref);
  uint32_t block = uint32_t(ref >> log2BlockSize_);
  size_t at = size_t(ref & (blockSize_ - 1));
  uint8_t* d = ModifyBlock(tx, block);
  CheckDataBlock(d, block);
  if (d[at] != data::kSlotFree) RaiseEngineError(msg::kBadRefNumber, {name_, ref});
  // The link must be saved before the record is copied in, because both occupy the bytes right
  // after the flag.
  Set64(h, hdr::kFirstDeletedRecord, Get64(d, at + 1));
  d[at] = data::kSlotUsed;
  std::memcpy(d + at + 1, record, recordLength_);
  Set32(h, hdr::kRecordCount, Get32(h, hdr::kRecordCount) + 1);
  Set32(h, hdr::kDeletedCount, Get32(h, hdr::kDeletedCount) - 1);
  for (int32_t i = 0; i < IndexCount(); ++i) {
    BuildKey(i, record, ref, keyScratch_.data());
    trees_[size_t(i)]->Insert(tx, keyScratch_.data(), ref);
  }
  return ref;
}

// Copies the record out, so the caller's buffer stays valid after the block reference is gone. A
// free slot gets its own error, apart from a flag that is neither free nor used.
void TableFile::ReadRecord(const Transaction* tx, uint64_t ref, uint8_t* record) {
  CheckRef(tx, ref);
  uint32_t block = uint32_t(ref >> log2BlockSize_);
  size_t at = size_t(ref & (blockSize_ - 1));
  BlockRef b = ReadBlock(tx, block);
  CheckDataBlock(b.Data(), block);
  if (b.Data()[at] == data::kSlotFree) RaiseEngineError(msg::kRecordDeleted, {name_, ref});
  if (b.Data()[at] != data::kSlotUsed) RaiseEngineError(msg::kBadRefNumber, {name_, ref});
  std::memcpy(record, b.Data() + at + 1, recordLength_);
}

void TableFile::ModifyRecord(Transaction& tx, uint64_t ref, const uint8_t* record) {
  CheckModify(tx, ref, record);
  ApplyModify(tx, ref, record);
}

void TableFile::CheckModify(const Transaction& tx, uint64_t ref, const uint8_t* record) {
  CheckWritable();
  uint8_t* old = recordScratch_.data();
  ReadRecord(&tx, ref, old);
  CheckUniqueKeys(tx, record, ref, old);
}

// The old record is read again here, into the scratch buffer that CheckModify also fills. The new
// record must therefore not lie in that buffer, or it would be overwritten before use. Index 0
// needs no update, as the record keeps its slot and so its reference number.
void TableFile::ApplyModify(Transaction& tx, uint64_t ref, const uint8_t* record) {
  uint8_t* old = recordScratch_.data();
  ReadRecord(&tx, ref, old);
  KeepAutoIncAbove(tx, record);
  for (int32_t i = 1; i < IndexCount(); ++i) {
    BuildKey(i, old, ref, oldKeyScratch_.data());
    BuildKey(i, record, ref, keyScratch_.data());
    // Equal bytes mean an equal key; an equal order with other bytes (letter case) still moves.
    if (std::memcmp(oldKeyScratch_.data(), keyScratch_.data(), size_t(comparers_[size_t(i)].KeyLength())) == 0)
      continue;
    // The old entry goes first: when only letter case differs, both keys compare equal and would
    // otherwise stand in the tree together.
    trees_[size_t(i)]->Delete(tx, oldKeyScratch_.data(), ref);
    trees_[size_t(i)]->Insert(tx, keyScratch_.data(), ref);
  }
  uint32_t block = uint32_t(ref >> log2BlockSize_);
  uint8_t* d = ModifyBlock(tx, block);
  std::memcpy(d + size_t(ref & (blockSize_ - 1)) + 1, record, recordLength_);
}

void TableFile::DeleteRecord(Transaction& tx, uint64_t ref) {
  CheckDelete(tx, ref);
  ApplyDelete(tx, ref);
}

void TableFile::CheckDelete(const Transaction& tx, uint64_t ref) {
  CheckWritable();
  ReadRecord(&tx, ref, recordScratch_.data());
}

void TableFile::ApplyDelete(Transaction& tx, uint64_t ref) {
  uint8_t* old = recordScratch_.data();
  ReadRecord(&tx, ref, old);
  // BLOB numbers and index keys are both derived from the old record, so they are dealt with from
  // the scratch copy before the slot is wiped.
  DeleteRecordBlobs(tx, old);
  for (int32_t i = 0; i < IndexCount(); ++i) {
    BuildKey(i, old, ref, keyScratch_.data());
    trees_[size_t(i)]->Delete(tx, keyScratch_.data(), ref);
  }
  uint8_t* h = ModifyBlock(tx, 0);
  uint32_t block = uint32_t(ref >> log2BlockSize_);
  size_t at = size_t(ref & (blockSize_ - 1));
  uint8_t* d = ModifyBlock(tx, block);
  d[at] = data::kSlotFree;
  // The slot becomes the new head of the free chain, so the slot freed last is the first one
  // ApplyAdd reuses.
  Set64(d, at + 1, Get64(h, hdr::kFirstDeletedRecord));
  // Flag and link take 1 + 8 bytes; the rest of the old record is cleared. For a 50-byte slot that
  // is 41 bytes.
  std::memset(d + at + 9, 0, slotLength_ - 9);
  Set64(h, hdr::kFirstDeletedRecord, ref);
  Set32(h, hdr::kRecordCount, Get32(h, hdr::kRecordCount) - 1);
  Set32(h, hdr::kDeletedCount, Get32(h, hdr::kDeletedCount) + 1);
}

BlobStore& TableFile::Blobs() {
  if (!blobs_) blobs_ = std::make_unique<BlobStore>(*this);
  return *blobs_;
}

uint32_t TableFile::BlobCount(const Transaction* tx) {
  BlockRef header = ReadBlock(tx, 0);
  return Get32(header.Data(), hdr::kBlobCount);
}

// A null field or BLOB number 0 owns nothing and is passed over. Errors other than an already
// deleted BLOB go on to the caller.
void TableFile::DeleteRecordBlobs(Transaction& tx, const uint8_t* record) {
  for (int32_t field = 0; field < dictionary_->FieldCount(); ++field) {
    if (!IsBlobType(dictionary_->Field(field).type) || dictionary_->IsRecordFieldNull(field, record)) continue;
    uint64_t number = Get64(record, size_t(dictionary_->GetFieldOffset(field)));
    if (number == 0) continue;
    try {
      Blobs().Delete(tx, number);
    } catch (const EffException& e) {
      // Already gone: nothing is left to free, and the record must still be deletable.
      if (e.MessageNumber() != msg::kBlobDeleted) throw;
    }
  }
}

// ---- index walks ----

bool TableFile::Seek(const Transaction* tx, int32_t index, const uint8_t* key, int32_t fieldCount,
                     int32_t partialLength, IndexPosition& position) {
  return Tree(index).Seek(tx, key, fieldCount, partialLength, position);
}
bool TableFile::SeekLast(const Transaction* tx, int32_t index, const uint8_t* key, int32_t fieldCount,
                         int32_t partialLength, IndexPosition& position) {
  return Tree(index).SeekLast(tx, key, fieldCount, partialLength, position);
}
bool TableFile::SeekEntry(const Transaction* tx, int32_t index, const uint8_t* key, uint64_t ref,
                          IndexPosition& position) {
  return Tree(index).SeekEntry(tx, key, ref, position);
}
// The caller's position carries the walk: First sets it, Next and Prior move it, and a false
// result ends the loop.
bool TableFile::First(const Transaction* tx, int32_t index, IndexPosition& position) {
  return Tree(index).First(tx, position);
}
bool TableFile::Last(const Transaction* tx, int32_t index, IndexPosition& position) {
  return Tree(index).Last(tx, position);
}
bool TableFile::Next(const Transaction* tx, int32_t index, IndexPosition& position) {
  return Tree(index).Next(tx, position);
}
bool TableFile::Prior(const Transaction* tx, int32_t index, IndexPosition& position) {
  return Tree(index).Prior(tx, position);
}

}  // namespace ff
