// One table file: header, stored dictionary, records in data blocks, and the index B-trees.
//
// On-disk invariants this layer keeps (after every commit; blocks are n * block size):
//  1. Block 0 is the header ("FF\2H"); used blocks = the file's block count; every block below it
//     carries its own number at offset 8.
//  2. Free blocks are "DEAD" and chained from header offset 36 through their next-block field;
//     the chain holds exactly header offset 32 blocks.
//  3. Data blocks ("FFDH") form one doubly linked chain from offset 68 to offset 72. A slot is in
//     use (flag 0) or free (flag 0xFF, link to the next free slot right after the flag); the free
//     slots form one chain from offset 48 holding exactly offset 44 slots; in-use slots number
//     offset 40.
//  4. The dictionary is a chain of "FFSH" blocks from offset 116 holding its stream form.
//  5. The index header (offset 108) gives each index's root, key count and page count; index 0
//     holds every record's reference number, every other index every record's key, each in a
//     B-tree ordered by KeyComparer (ties by reference number where duplicates are allowed).
//  6. The auto-increment value (offset 96) is at least every value an auto-increment field holds.
// Reference numbers are byte positions: block << log2(block size) + slot offset.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/common/FileAccess.h"
#include "engine/table/BufferManager.h"
#include "engine/table/DataDictionary.h"
#include "engine/table/IndexPage.h"
#include "engine/table/KeyComparer.h"

namespace ff {

class BlobStore;
class IndexTree;

// A place in an index: the entry's key and reference number, so a walk can resume after the tree
// changed. The hint lets the next step skip the descent when the leaf is unchanged.
struct IndexPosition {
  std::array<uint8_t, TffDataDictionary::kMaxKeyLength> key{};
  uint64_t ref = 0;
  uint32_t leafHint = blk::kNone;
  uint32_t slotHint = 0;
};

class TableFile {
 public:
  // Makes a new file at path (refused when it exists) inside tx; the caller commits.
  static std::unique_ptr<TableFile> Create(FileSystem& files, BufferManager& buffers, const std::string& path,
                                           const TffDataDictionary& dictionary, Transaction& tx);
  // Opens and checks an existing file: exclusive, or read-only and shared when the file is.
  static std::unique_ptr<TableFile> Open(FileSystem& files, BufferManager& buffers, const std::string& path);
  ~TableFile();
  TableFile(const TableFile&) = delete;
  TableFile& operator=(const TableFile&) = delete;

  const TffDataDictionary& Dictionary() const { return *dictionary_; }
  const std::string& Name() const { return name_; }
  bool ReadOnly() const { return file_->ReadOnly(); }
  // Everything committed reaches the file itself (see BufferManager::FlushFile); raises on failure.
  void Flush() { buffers_.FlushFile(*file_); }
  uint32_t BlockSize() const { return blockSize_; }
  BufferManager& Buffers() { return buffers_; }
  // The LSN a new transaction on this file should get: one above the highest written.
  uint32_t NextLsn();
  std::unique_ptr<Transaction> StartTransaction() { return buffers_.StartTransaction(NextLsn()); }

  // ---- header values ----
  uint32_t RecordCount(const Transaction* tx);
  uint32_t GetAutoInc(const Transaction* tx);
  void SetAutoInc(Transaction& tx, uint32_t value);
  // The number for a new record's auto-increment field: the counter moves on to it. At the
  // counter's highest value a new record is refused rather than numbered again from 0.
  uint32_t TakeAutoInc(Transaction& tx);

  // ---- records (buffers are Dictionary().GetRecordLength() bytes) ----
  // Adds the record and its keys to every index; a duplicate key in a unique index raises
  // EffDatabaseError "Key violation." before anything changes.
  uint64_t AddRecord(Transaction& tx, const uint8_t* record);
  void ReadRecord(const Transaction* tx, uint64_t ref, uint8_t* record);
  void ModifyRecord(Transaction& tx, uint64_t ref, const uint8_t* record);
  void DeleteRecord(Transaction& tx, uint64_t ref);
  // Each change in two steps: the check raises every refusal the change can meet (a read-only
  // file, a key violation, a deleted or invalid record) and writes nothing; the apply step that
  // follows it at once can then only fail on a fault of the disk or the file.
  void CheckAdd(const Transaction& tx, const uint8_t* record);
  uint64_t ApplyAdd(Transaction& tx, const uint8_t* record);
  void CheckModify(const Transaction& tx, uint64_t ref, const uint8_t* record);
  void ApplyModify(Transaction& tx, uint64_t ref, const uint8_t* record);
  void CheckDelete(const Transaction& tx, uint64_t ref);
  void ApplyDelete(Transaction& tx, uint64_t ref);

  // ---- BLOBs ----
  BlobStore& Blobs();
  uint32_t BlobCount(const Transaction* tx);

  // ---- indexes ----
  int32_t IndexCount() const { return dictionary_->IndexCount(); }
  uint32_t IndexKeyCount(const Transaction* tx, int32_t index);
  // The key of a record in an index (for index 0 the reference number).
  void BuildKey(int32_t index, const uint8_t* record, uint64_t ref, uint8_t* key) const;
  const KeyComparer& Comparer(int32_t index) const;
  // First entry whose key is >= key on the first fieldCount fields (0 = all), the last of them
  // compared on partialLength characters when given. False when there is none.
  bool Seek(const Transaction* tx, int32_t index, const uint8_t* key, int32_t fieldCount, int32_t partialLength,
            IndexPosition& position);
  // Last entry whose key is <= key on those fields.
  bool SeekLast(const Transaction* tx, int32_t index, const uint8_t* key, int32_t fieldCount, int32_t partialLength,
                IndexPosition& position);
  // The entry (key, ref) itself, or the first one after it when it is gone: where a cursor that
  // stood on it continues.
  bool SeekEntry(const Transaction* tx, int32_t index, const uint8_t* key, uint64_t ref, IndexPosition& position);
  bool First(const Transaction* tx, int32_t index, IndexPosition& position);
  bool Last(const Transaction* tx, int32_t index, IndexPosition& position);
  // Step from a position to the entry after (before) it; works after the tree has changed.
  bool Next(const Transaction* tx, int32_t index, IndexPosition& position);
  bool Prior(const Transaction* tx, int32_t index, IndexPosition& position);

  // Adds an index to the table inside tx: the stored dictionary and the index header get it, and
  // it is filled with the key of every record (a duplicate in a unique index raises "Key
  // violation."). On failure the table is as before (the caller rolls tx back). Returns its number.
  // pause, when given, is called every few hundred records, with no block of the file in use.
  int32_t AddIndex(Transaction& tx, const std::string& name, const std::string& description,
                   const std::vector<int32_t>& fields, bool allowDuplicates, bool ascending, bool caseInsensitive,
                   const std::function<void()>& pause = {});

  // ---- blocks, for the layers inside the table and the verifier ----
  BlockRef ReadBlock(const Transaction* tx, uint32_t block);
  uint8_t* ModifyBlock(Transaction& tx, uint32_t block);
  uint32_t NewBlock(Transaction& tx);
  void FreeBlock(Transaction& tx, uint32_t block);
  uint32_t UsedBlocks(const Transaction* tx);
  const IndexGeometry& Geometry(int32_t index) const;
  uint32_t IndexHeaderBlock() const { return indexHeaderBlock_; }
  // Checks a reference number's form and range (not the slot's state).
  void CheckRef(const Transaction* tx, uint64_t ref);
  // Checks that a block just read is a data block carrying its own number.
  void CheckDataBlock(const uint8_t* block, uint32_t number) const;
  uint32_t SlotLength() const { return slotLength_; }
  uint32_t RecordsPerBlock() const { return recordsPerBlock_; }
  int32_t Log2BlockSize() const { return log2BlockSize_; }
  IndexTree& Tree(int32_t index) const;
  // Raises the read-only table's message when the file was opened for reading only.
  void CheckWritable() const;

 private:
  TableFile(BufferManager& buffers, std::unique_ptr<BufferedFile> file, std::unique_ptr<TffDataDictionary> dictionary,
            std::string name);
  // Writes a new file's header, index header and dictionary into tx.
  void Format(Transaction& tx, const std::string& dictionaryStream);
  void SetUpIndexes(uint32_t indexHeaderBlock);
  // Frees the BLOBs a record's BLOB fields name (the record is being deleted).
  void DeleteRecordBlobs(Transaction& tx, const uint8_t* record);
  uint32_t AddDataBlock(Transaction& tx);
  void CheckUniqueKeys(const Transaction& tx, const uint8_t* record, uint64_t ownRef, const uint8_t* oldRecord);
  // The auto-increment counter stays at or above every stored value, whoever gave it.
  void KeepAutoIncAbove(Transaction& tx, const uint8_t* record);
  static std::string ReadDictionaryStream(BufferManager& buffers, BufferedFile& file, uint32_t firstBlock,
                                          uint32_t used);
  void WriteDictionaryStream(Transaction& tx, const std::string& bytes);

  BufferManager& buffers_;
  std::unique_ptr<BufferedFile> file_;
  std::unique_ptr<TffDataDictionary> dictionary_;
  std::string name_;
  uint32_t blockSize_;
  int32_t log2BlockSize_;
  uint32_t recordLength_;
  uint32_t slotLength_;
  uint32_t recordsPerBlock_;
  uint32_t indexHeaderBlock_ = blk::kNone;
  std::vector<int32_t> autoIncFields_;
  std::vector<KeyComparer> comparers_;
  std::vector<IndexGeometry> geometries_;
  std::vector<std::unique_ptr<IndexTree>> trees_;
  // Scratch space for keys and records, so record operations allocate nothing.
  std::vector<uint8_t> keyScratch_;
  std::vector<uint8_t> oldKeyScratch_;
  std::vector<uint8_t> recordScratch_;
  std::unique_ptr<BlobStore> blobs_;
};

}  // namespace ff
