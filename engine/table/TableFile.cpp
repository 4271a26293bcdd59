// Creating and opening table files, the header, blocks and the stored dictionary.
#include "engine/table/TableFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/common/FileLockWait.h"
#include "engine/common/EngineMessages.h"
#include "engine/common/Exceptions.h"
#include "engine/table/BinaryValueStream.h"
#include "engine/table/BlobStore.h"
#include "engine/table/CommitJournal.h"
#include "engine/table/IndexTree.h"

namespace ff {

using namespace blk;

namespace {

// The folder is cut off first, so a dot in a folder name doesn't count. "data/orders.ff2" gives
// "orders", while ".orders" keeps its name because its only dot comes first.
std::string BaseNameOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  size_t dot = name.find_last_of('.');
  return dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
}

// Gives the smallest power that reaches blockSize: 4096 gives 12. Only for a power of two does
// shifting by the result give the same position as multiplying by the block size.
int32_t Log2Of(uint32_t blockSize) {
  int32_t log = 0;
  while ((1u << log) < blockSize) ++log;
  return log;
}

}  // namespace

// The sizes are computed from dictionary_, since the parameter has been moved from by then, and
// each builds on members declared before it. Reordering the members in the class would break this.
// A slot is the record plus one flag byte, so a 99-byte record takes 100 bytes. The indexes are
// not ready yet: SetUpIndexes must follow.
TableFile::TableFile(BufferManager& buffers, std::unique_ptr<BufferedFile> file,
                     std::unique_ptr<TffDataDictionary> dictionary, std::string name)
    : buffers_(buffers),
      file_(std::move(file)),
      dictionary_(std::move(dictionary)),
      name_(std::move(name)),
      blockSize_(static_cast<uint32_t>(dictionary_->BlockSize())),
      log2BlockSize_(Log2Of(blockSize_)),
      recordLength_(static_cast<uint32_t>(dictionary_->GetRecordLength())),
      slotLength_(recordLength_ + 1),
      recordsPerBlock_((blockSize_ - data::kFirstSlot) / slotLength_) {
  for (int32_t field = 0; field < dictionary_->FieldCount(); ++field)
    if (dictionary_->GetFieldType(field) == fftAutoInc) autoIncFields_.push_back(field);
  keyScratch_.resize(TffDataDictionary::kMaxKeyLength);
  oldKeyScratch_.resize(TffDataDictionary::kMaxKeyLength);
  recordScratch_.resize(recordLength_);
}

// Defined here because the header only forward-declares IndexTree and BlobStore, and unique_ptr
// needs the complete types to destroy them.
TableFile::~TableFile() = default;

// The trees are made in a second loop, once comparers_ and geometries_ have their final size. They
// are handed elements of those vectors, and growth that reallocates would move these. Index 0, the
// one over reference numbers, gets its own geometry flag.
void TableFile::SetUpIndexes(uint32_t indexHeaderBlock) {
  indexHeaderBlock_ = indexHeaderBlock;
  int32_t count = dictionary_->IndexCount();
  comparers_.reserve(size_t(count));
  geometries_.reserve(size_t(count));
  trees_.reserve(size_t(count));
  for (int32_t i = 0; i < count; ++i) {
    const auto& index = dictionary_->Index(i);
    comparers_.emplace_back(*dictionary_, i);
    geometries_.emplace_back(blockSize_, uint32_t(index.keyLength), i == 0);
  }
  for (int32_t i = 0; i < count; ++i)
    trees_.push_back(std::make_unique<IndexTree>(*this, i, comparers_[size_t(i)], geometries_[size_t(i)],
                                                 dictionary_->Index(i).allowDuplicates));
}

// The range comes from the dictionary and not from the vector, which stays empty until
// SetUpIndexes has run. Geometry and Tree rest on the same order.
const KeyComparer& TableFile::Comparer(int32_t index) const {
  if (index < 0 || index >= IndexCount()) RaiseEngineError(msg::kBadIndexNumber, {name_, index});
  return comparers_[size_t(index)];
}

const IndexGeometry& TableFile::Geometry(int32_t index) const {
  if (index < 0 || index >= IndexCount()) RaiseEngineError(msg::kBadIndexNumber, {name_, index});
  return geometries_[size_t(index)];
}

IndexTree& TableFile::Tree(int32_t index) const {
  if (index < 0 || index >= IndexCount()) RaiseEngineError(msg::kBadIndexNumber, {name_, index});
  return *trees_[size_t(index)];
}

// ---- creating ----

std::unique_ptr<TableFile> TableFile::Create(FileSystem& files, BufferManager& buffers, const std::string& path,
                                             const TffDataDictionary& source, Transaction& tx) {
  // Works on a copy, so the base name and the read-only state don't reach the caller's dictionary.
  // The stream is written before the dictionary is moved into the table, and Format stores those
  // bytes.
  auto dictionary = std::make_unique<TffDataDictionary>(source);
  std::string name = BaseNameOf(path);
  dictionary->SetBaseName(name);
  dictionary->CheckValid();
  BinaryValueWriter stream;
  dictionary->WriteToStream(stream);
  dictionary->SetReadOnly(true);

  // The journal is prepared before the file exists, so a failure here leaves no table file behind.
  // Both failure paths below drop the journal again if it is idle.
  buffers.PrepareJournal(files, FolderOfPath(path));
  std::unique_ptr<FileHandle> handle;
  try {
    handle = files.Open(path, OpenMode::kCreate);
  } catch (...) {
    buffers.DropIdleJournal(files, FolderOfPath(path));
    throw;
  }
  std::unique_ptr<TableFile> table;
  try {
    if (!handle->TryLock(true)) RaiseEngineError(msg::kFileLockedByOther, {path});
    // Read now because the dictionary is moved away a few lines further down.
    uint32_t blockSize = uint32_t(dictionary->BlockSize());
    auto file = buffers.Attach(files, std::move(handle), blockSize, name);
    file->MarkNameNew();
    table.reset(new TableFile(buffers, std::move(file), std::move(dictionary), name));
    table->Format(tx, stream.Bytes());
  } catch (...) {
    // The file is this call's own, so it goes with the failure (its blocks leave tx with it).
    table.reset();
    // Before Attach the handle is still held here; afterwards it has moved on and this does
    // nothing. Either way the file is let go before it is deleted.
    handle.reset();
    // A failed delete is swallowed so that the caller gets the error that stopped the creation.
    try {
      files.Delete(path);
    } catch (const std::exception&) {
    }
    buffers.DropIdleJournal(files, FolderOfPath(path));
    throw;
  }
  return table;
}

// Block 0 comes first because NewBlock takes its numbers from the header's used and free counts.
// The index header then becomes block 1 and the dictionary starts at block 2, which gives the
// minimum of three used blocks that Open insists on.
void TableFile::Format(Transaction& tx, const std::string& dictionaryStream) {
  uint32_t blockSize = blockSize_;
  uint8_t* h = buffers_.Append(*file_, 0, tx);
  Set32(h, kSignature, kHeaderSignature);
  Set32(h, kNextBlock, kNone);
  Set32(h, kThisBlock, 0);
  Set32(h, kLsn, 0);
  Set32(h, hdr::kBlockSize, blockSize);
  Set32(h, hdr::kEncrypted, 0);  // no block cipher here: files are never enciphered
  Set32(h, hdr::kLog2BlockSize, uint32_t(log2BlockSize_));
  Set32(h, hdr::kUsedBlocks, 1);
  Set32(h, hdr::kAvailableBlocks, 0);
  Set32(h, hdr::kFirstFreeBlock, kNone);
  Set32(h, hdr::kRecordCount, 0);
  Set32(h, hdr::kDeletedCount, 0);
  Set32(h, hdr::kFirstDeletedRecord, kNone);
  Set32(h, hdr::kFirstDeletedRecord + 4, 0);
  Set32(h, hdr::kRecordLength, recordLength_);
  Set32(h, hdr::kSlotLength, slotLength_);
  Set32(h, hdr::kRecordsPerBlock, recordsPerBlock_);
  Set32(h, hdr::kFirstDataBlock, kNone);
  Set32(h, hdr::kLastDataBlock, kNone);
  Set32(h, hdr::kBlobCount, 0);
  Set64(h, hdr::kFirstDeletedBlob, kNone);
  Set64(h, hdr::kLastDeletedBlob, kNone);
  Set32(h, hdr::kAutoInc, 0);
  Set32(h, hdr::kIndexCount, uint32_t(dictionary_->IndexCount()));
  Set32(h, hdr::kHasSequentialIndex, 1);
  Set32(h, hdr::kIndexHeaderBlock, kNone);
  Set32(h, hdr::kFieldCount, uint32_t(dictionary_->FieldCount()));
  Set32(h, hdr::kDictionaryBlock, 0);
  Set32(h, hdr::kVersion, kVersion);

  uint32_t ixBlock = NewBlock(tx);
  uint8_t* ix = ModifyBlock(tx, ixBlock);
  Set32(ix, kSignature, kIndexSignature);
  ix[page::kBlockType] = 0;
  ix[page::kLeaf] = 0;
  ix[page::kNodeLevel] = 0;
  ix[page::kRefsOnly] = 0;
  Set16(ix, page::kIndexNumber, 0xFFFF);
  Set16(ix, page::kKeyLength, 0);
  Set32(ix, page::kKeyCount, 0);
  Set32(ix, page::kMaxKeys, 0);
  Set32(ix, page::kLeftChild, kNone);
  std::memset(ix + ixhdr::kKeyLengths, 0, ixhdr::kRoots - ixhdr::kKeyLengths);
  // Bytes of 0xFF make each root read as kNone, the value Open accepts for an index that has no
  // root page yet.
  std::memset(ix + ixhdr::kRoots, 0xFF, ixhdr::kPageCounts - ixhdr::kRoots);
  std::memset(ix + ixhdr::kPageCounts, 0, ixhdr::kEnd - ixhdr::kPageCounts);
  for (int32_t i = 0; i < dictionary_->IndexCount(); ++i) {
    const auto& index = dictionary_->Index(i);
    Set16(ix, ixhdr::kKeyLengths + 2 * size_t(i), uint16_t(index.keyLength));
    // Index 0 is marked as holding references only, whatever its allowDuplicates says. Open works
    // out the same byte and refuses a file that differs, so the two expressions must change
    // together.
    ix[ixhdr::kFlags + size_t(i)] = i == 0 ? ixhdr::kRefsOnly : (index.allowDuplicates ? ixhdr::kAllowDuplicates : 0);
  }
  Set32(ModifyBlock(tx, 0), hdr::kIndexHeaderBlock, ixBlock);
  WriteDictionaryStream(tx, dictionaryStream);
  SetUpIndexes(ixBlock);
}

// All blocks are allocated before any is filled, because each one stores the number of its
// successor and of the first block. The header is pointed at the chain last.
void TableFile::WriteDictionaryStream(Transaction& tx, const std::string& bytes) {
  uint32_t perBlock = blockSize_ - uint32_t(stream::kData);
  // Rounds up, with at least one block even for an empty stream. If perBlock were 4000, 9000 bytes
  // would need (9000 + 3999) / 4000 = 3 blocks.
  uint32_t blocks = std::max<uint32_t>(1, uint32_t((bytes.size() + perBlock - 1) / perBlock));
  std::vector<uint32_t> numbers;
  for (uint32_t i = 0; i < blocks; ++i) numbers.push_back(NewBlock(tx));
  for (uint32_t i = 0; i < blocks; ++i) {
    uint8_t* d = ModifyBlock(tx, numbers[i]);
    uint32_t next = i + 1 < blocks ? numbers[i + 1] : kNone;
    Set32(d, kSignature, kStreamSignature);
    Set32(d, kNextBlock, next);
    Set32(d, stream::kNextStreamBlock, next);
    Set32(d, stream::kStreamType, kDictionaryStreamType);
    Set32(d, stream::kStreamLength, uint32_t(bytes.size()));
    Set32(d, stream::kFirstStreamBlock, numbers[0]);
    size_t from = size_t(i) * perBlock;
    // The last block takes only what is left: for 9000 bytes at 4000 a block, the third starts at
    // 8000 and gets 1000. The inner min keeps the unsigned subtraction from going below zero.
    size_t size = std::min<size_t>(perBlock, bytes.size() - std::min(bytes.size(), from));
    if (size > 0) std::memcpy(d + stream::kData, bytes.data() + from, size);
  }
  Set32(ModifyBlock(tx, 0), hdr::kDictionaryBlock, numbers[0]);
}

// ---- opening ----

std::unique_ptr<TableFile> TableFile::Open(FileSystem& files, BufferManager& buffers, const std::string& path) {
  // A commit cut short by a crash is finished (or dropped) before anything of the folder is read.
  CommitJournal::Recover(files, FolderOfPath(path));
  bool readOnly = files.IsReadOnlyFile(path);
  auto handle = files.Open(path, readOnly ? OpenMode::kReadOnly : OpenMode::kReadWrite);
  // The lock is taken before the size and header are read, so the checks below run on a file this
  // process already holds.
  WaitForFileLock(*handle, !readOnly);
  std::string name = BaseNameOf(path);
  uint64_t size = handle->Size();
  uint8_t h[hdr::kSize];
  if (size < hdr::kSize) RaiseEngineError(msg::kNotFormattedFile, {path});
  // The header is read straight from the handle, since Attach needs the block size and only the
  // header tells it.
  handle->ReadAt(0, h, sizeof h);
  uint32_t signature = Get32(h, kSignature);
  if (signature == kOldHeaderSignature) RaiseEngineError(msg::kOldFormatFile, {path, signature});
  uint32_t blockSize = Get32(h, hdr::kBlockSize);
  uint32_t log2 = Get32(h, hdr::kLog2BlockSize);
  // The range test on log2 stands before the shift, so a damaged value can't shift by more than
  // the type allows. It admits block sizes from 4096 to 65536.
  if (signature != kHeaderSignature || Get32(h, kNextBlock) != kNone || Get32(h, kThisBlock) != 0 ||
      !TffDataDictionary::IsValidBlockSize(blockSize) || log2 < 12 || log2 > 16 || (1u << log2) != blockSize)
    RaiseEngineError(msg::kNotFormattedFile, {path});
  uint32_t version = Get32(h, hdr::kVersion);
  // The version is stored as a whole number and shown divided by 10000, so 21300 reads as 2.13.
  if (version > kVersion) RaiseEngineError(msg::kNewerVersion, {name, version / 10000.0, kVersion / 10000.0});
  if (Get32(h, hdr::kEncrypted) != 0) RaiseEngineError(msg::kEncryptedFile, {path});
  uint32_t used = Get32(h, hdr::kUsedBlocks);
  // The smallest file has a header, an index header and one dictionary block.
  if (used < 3) RaiseEngineError(msg::kNotFormattedFile, {path});
  // Multiplied in 64 bits: 70000 blocks of 65536 bytes are 4587520000 bytes, more than 32 bits
  // hold. A file longer than its used blocks is accepted.
  if (uint64_t(used) * blockSize > size) RaiseEngineError(msg::kFileTooSmall, {path});
  uint32_t dictionaryBlock = Get32(h, hdr::kDictionaryBlock);
  if (dictionaryBlock == 0) RaiseEngineError(msg::kDictionaryMissing, {name});

  auto file = buffers.Attach(files, std::move(handle), blockSize, name);
  std::string bytes = ReadDictionaryStream(buffers, *file, dictionaryBlock, used);
  auto dictionary = std::make_unique<TffDataDictionary>(static_cast<int32_t>(blockSize));
  dictionary->SetBaseName(name);
  BinaryValueReader reader(bytes);
  dictionary->ReadFromStream(reader);
  dictionary->SetReadOnly(true);
  std::unique_ptr<TableFile> table(new TableFile(buffers, std::move(file), std::move(dictionary), name));

  const TffDataDictionary& dict = *table->dictionary_;
  BlockRef header = table->ReadBlock(nullptr, 0);
  const uint8_t* hd = header.Data();
  auto corrupt = [&]() { RaiseEngineError(msg::kNotFormattedFile, {path}); };
  // The constructor derived these sizes from the stored dictionary. If the header disagreed, slot
  // positions computed from them would miss the records on disk.
  if (dict.File(0).blockSize != int32_t(blockSize) || Get32(hd, hdr::kRecordLength) != table->recordLength_ ||
      Get32(hd, hdr::kSlotLength) != table->slotLength_ ||
      Get32(hd, hdr::kRecordsPerBlock) != table->recordsPerBlock_ ||
      Get32(hd, hdr::kIndexCount) != uint32_t(dict.IndexCount()) ||
      Get32(hd, hdr::kFieldCount) != uint32_t(dict.FieldCount()))
    corrupt();
  // Block 0 is never free, so the free count must stay below the used count. The record counts
  // can't exceed what the used blocks could hold, again computed in 64 bits.
  if (Get32(hd, hdr::kAvailableBlocks) >= used ||
      Get32(hd, hdr::kDeletedCount) > uint64_t(used) * table->recordsPerBlock_ ||
      Get32(hd, hdr::kRecordCount) > uint64_t(used) * table->recordsPerBlock_)
    corrupt();
  uint32_t ixBlock = Get32(hd, hdr::kIndexHeaderBlock);
  if (ixBlock == 0 || ixBlock >= used) RaiseEngineError(msg::kBadBlockNumber, {name, ixBlock});
  // Ends the use of block 0. hd points into it and must not be read after this.
  header = BlockRef();
  {
    BlockRef ix = table->ReadBlock(nullptr, ixBlock);
    const uint8_t* d = ix.Data();
    if (Get32(d, kSignature) != kIndexSignature || Get32(d, kThisBlock) != ixBlock || d[page::kBlockType] != 0)
      RaiseEngineError(msg::kNotIndexBlock, {name, ixBlock});
    for (int32_t i = 0; i < dict.IndexCount(); ++i) {
      const auto& index = dict.Index(i);
      uint8_t flags = d[ixhdr::kFlags + size_t(i)];
      uint8_t expected = i == 0 ? ixhdr::kRefsOnly : (index.allowDuplicates ? ixhdr::kAllowDuplicates : 0);
      uint32_t root = Get32(d, ixhdr::kRoots + 4 * size_t(i));
      // A root is either kNone, for an empty index, or a block inside the file other than the
      // header.
      if (Get16(d, ixhdr::kKeyLengths + 2 * size_t(i)) != index.keyLength || flags != expected ||
          (root != kNone && (root == 0 || root >= used)))
        RaiseEngineError(msg::kBadIndexHeader, {name, ixBlock});
    }
  }
  // Comes last, so trees are built only over an index header that has passed the checks.
  table->SetUpIndexes(ixBlock);
  return table;
}

// Static because it runs before there is a TableFile: the constructor needs the dictionary that
// these bytes describe. It follows the chain WriteDictionaryStream lays down and checks each
// block's signature, own number, type and first block before using its data.
std::string TableFile::ReadDictionaryStream(BufferManager& buffers, BufferedFile& file, uint32_t firstBlock,
                                            uint32_t used) {
  const std::string& name = file.Name();
  std::string bytes;
  uint32_t perBlock = file.BlockSize() - uint32_t(stream::kData);
  uint32_t block = firstBlock;
  uint32_t length = 0;
  for (uint32_t visited = 0; block != kNone; ++visited) {
    // A chain without a loop can't visit more blocks than the file uses, so the visit count ends a
    // circular one.
    if (block == 0 || block >= used || visited >= used) RaiseEngineError(msg::kBadBlockNumber, {name, block});
    BlockRef ref = buffers.Read(file, block, nullptr);
    const uint8_t* d = ref.Data();
    if (Get32(d, kSignature) != kStreamSignature || Get32(d, kThisBlock) != block ||
        Get32(d, stream::kStreamType) != kDictionaryStreamType || Get32(d, stream::kFirstStreamBlock) != firstBlock)
      RaiseEngineError(msg::kNotStreamBlock, {name, block});
    if (visited == 0) {
      length = Get32(d, stream::kStreamLength);
      // Limits the length before memory is reserved for it, so a damaged value can't ask for more
      // than the used blocks could hold.
      if (length > uint64_t(used) * perBlock) RaiseEngineError(msg::kStreamCorrupt, {name, block});
      bytes.reserve(length);
    }
    size_t take = std::min<size_t>(perBlock, length - bytes.size());
    bytes.append(reinterpret_cast<const char*>(d + stream::kData), take);
    block = Get32(d, stream::kNextStreamBlock);
    // Once the full length is read, the chain must end too. Without this test a surplus block
    // would go unnoticed.
    if (bytes.size() == length && block != kNone) RaiseEngineError(msg::kStreamCorrupt, {name, block});
  }
  // The chain ended before the promised length was reached.
  if (bytes.size() != length) RaiseEngineError(msg::kStreamCorrupt, {name, firstBlock});
  return bytes;
}

// ---- blocks ----

BlockRef TableFile::ReadBlock(const Transaction* tx, uint32_t block) { return buffers_.Read(*file_, block, tx); }

// Raises on a read-only table before the buffers are touched. NewBlock and FreeBlock are covered
// as well, since their first step is to modify block 0 through here.
uint8_t* TableFile::ModifyBlock(Transaction& tx, uint32_t block) {
  CheckWritable();
  return buffers_.Modify(*file_, block, tx);
}

void TableFile::CheckWritable() const {
  if (file_->ReadOnly()) RaiseEngineError(msg::kTableReadOnly, {name_});
}

uint32_t TableFile::UsedBlocks(const Transaction* tx) {
  BlockRef header = ReadBlock(tx, 0);
  return Get32(header.Data(), hdr::kUsedBlocks);
}

// A new file stores 0, so its first transaction gets 1. kNone is not counted past; numbering
// starts again at 1.
uint32_t TableFile::NextLsn() {
  BlockRef header = ReadBlock(nullptr, 0);
  uint32_t lsn = Get32(header.Data(), kLsn);
  return lsn == kNone ? 1 : lsn + 1;
}

// Reuses the head of the free chain when there is one and otherwise extends the file by a block.
// The caller gets a block with its own number, no successor and an LSN of 0, and must set the
// signature and contents itself.
uint32_t TableFile::NewBlock(Transaction& tx) {
  uint8_t* h = ModifyBlock(tx, 0);
  uint32_t used = Get32(h, hdr::kUsedBlocks);
  uint32_t block;
  if (Get32(h, hdr::kAvailableBlocks) != 0) {
    block = Get32(h, hdr::kFirstFreeBlock);
    if (block == 0 || block >= used) RaiseEngineError(msg::kBadBlockNumber, {name_, block});
    uint8_t* d = ModifyBlock(tx, block);
    // A block taken from the chain must still look like a free one. Otherwise a damaged link could
    // hand out a block that holds live data.
    if (Get32(d, kSignature) != kFreeSignature || Get32(d, kThisBlock) != block)
      RaiseEngineError(msg::kBadBlockNumber, {name_, block});
    // The successor has to be read before the block is overwritten with filler below, or the rest
    // of the free chain would be lost.
    Set32(h, hdr::kFirstFreeBlock, Get32(d, kNextBlock));
    Set32(h, hdr::kAvailableBlocks, Get32(h, hdr::kAvailableBlocks) - 1);
    std::memset(d, kFiller, blockSize_);
  } else {
    // Keeps block numbers within 31 bits and the file within its size limit. The test precedes
    // Append, so a full table is refused before it grows.
    uint64_t maxBlocks = std::min<uint64_t>(0x7FFFFFFF, file_->MaxFileSize() / blockSize_);
    if (used >= maxBlocks) RaiseEngineError(msg::kTableFull);
    block = used;
    buffers_.Append(*file_, block, tx);
    Set32(h, hdr::kUsedBlocks, used + 1);
  }
  uint8_t* d = ModifyBlock(tx, block);
  Set32(d, kNextBlock, kNone);
  Set32(d, kThisBlock, block);
  Set32(d, kLsn, 0);
  return block;
}

// Puts the block at the head of the free chain, so the one freed last is reused first. The old
// head is copied into the block before the header is overwritten. The block keeps its own number,
// which NewBlock checks on reuse. Nothing here looks for links to the block; the caller must have
// removed them.
void TableFile::FreeBlock(Transaction& tx, uint32_t block) {
  uint8_t* h = ModifyBlock(tx, 0);
  uint8_t* d = ModifyBlock(tx, block);
  Set32(d, kSignature, kFreeSignature);
  Set32(d, kNextBlock, Get32(h, hdr::kFirstFreeBlock));
  Set32(h, hdr::kFirstFreeBlock, block);
  Set32(h, hdr::kAvailableBlocks, Get32(h, hdr::kAvailableBlocks) + 1);
}

// ---- header values ----

uint32_t TableFile::RecordCount(const Transaction* tx) {
  BlockRef header = ReadBlock(tx, 0);
  return Get32(header.Data(), hdr::kRecordCount);
}

uint32_t TableFile::GetAutoInc(const Transaction* tx) {
  BlockRef header = ReadBlock(tx, 0);
  return Get32(header.Data(), hdr::kAutoInc);
}

void TableFile::SetAutoInc(Transaction& tx, uint32_t value) { Set32(ModifyBlock(tx, 0), hdr::kAutoInc, value); }

// The counter holds the last number given, so a new table starts with 1. It is read through tx, so
// two calls in one transaction give different numbers.
uint32_t TableFile::TakeAutoInc(Transaction& tx) {
  uint32_t last = GetAutoInc(&tx);
  if (last == UINT32_MAX) RaiseEngineError(msg::kAutoIncExhausted, {name_, last});
  SetAutoInc(tx, last + 1);
  return last + 1;
}

// With the counter at 7, a record carrying 12 raises it to 12 and the next number taken is 13; a
// record carrying 5 changes nothing. All auto-increment fields share the one counter, which is
// read again for each field so that a later, smaller value can't lower it.
void TableFile::KeepAutoIncAbove(Transaction& tx, const uint8_t* record) {
  for (int32_t field : autoIncFields_) {
    if (dictionary_->IsRecordFieldNull(field, record)) continue;
    uint32_t value = Get32(record, size_t(dictionary_->GetFieldOffset(field)));
    if (value > GetAutoInc(&tx)) SetAutoInc(tx, value);
  }
}

uint32_t TableFile::IndexKeyCount(const Transaction* tx, int32_t index) {
  // Called only for its range check, which must come before the index is used to compute an offset
  // in the block.
  Comparer(index);
  BlockRef ix = ReadBlock(tx, indexHeaderBlock_);
  return Get32(ix.Data(), ixhdr::kKeyCounts + 4 * size_t(index));
}

}  // namespace ff
