// Whole blocks of open files, cached up to a memory limit, and transactions' changes to them.
//
// Invariants kept for every file attached here:
//  1. The file is read and written only in whole blocks at block-aligned positions.
//  2. A block on disk holds only committed content: a transaction's changes live in its copies
//     (Transaction.h) until the outermost commit.
//  3. Commit writes every changed block stamped with the transaction's LSN at offset 12, the
//     file's other blocks first and blocks 0, 1 and 2 last (they name everything else). Block 0 is
//     always among them, so its LSN is the highest in the file. The file is flushed when its
//     journal's chain is full or when it is closed (CommitJournal.h): until then the journal holds
//     the commit.
//  4. A cached block equals its block on disk.
//  5. Commit first writes every block image to a flushed journal (one per folder, kept for the
//     manager's commits there while it has files of the folder), so a crash at any point leaves
//     the commit wholly in or wholly out once the folder is opened again (CommitJournal.h). The
//     complete journal decides the commit: when the in-place writes fail even when tried again,
//     the journal is left to recovery, the commit is reported done, and the files it touched read
//     nothing more until they are opened afresh (and recovered).
//  6. A file made in this run has its name made durable (its folder flushed) by its first commit,
//     after its blocks: a crash before that loses the new file whole, never leaves it empty.
//  7. A transaction's copies in memory stay within MaxRAM from one safe point to the next: at a
//     safe point those used longest ago go to its spill file (SpillFile.h). A pointer handed out
//     for a copy stays valid until the next safe point, so only callers that hold none call one.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/common/FileAccess.h"
#include "engine/table/Transaction.h"

namespace ff {

class BufferManager;
class CommitJournal;

// A file attached to the buffer manager. Detaches (dropping its cached blocks) when destroyed.
class BufferedFile {
 public:
  ~BufferedFile();
  BufferedFile(const BufferedFile&) = delete;
  BufferedFile& operator=(const BufferedFile&) = delete;

  uint32_t BlockSize() const { return blockSize_; }
  const std::string& Name() const { return name_; }
  FileHandle& Handle() { return *handle_; }
  bool ReadOnly() const { return handle_->ReadOnly(); }
  // Blocks the file holds on disk.
  uint64_t BlocksOnDisk() const { return blocksOnDisk_; }
  uint64_t MaxFileSize() { return files_.MaxFileSize(handle_->Path()); }
  // The file was created by this run: its name must be made durable at its first commit.
  void MarkNameNew() { nameDurable_ = false; }

 private:
  friend class BufferManager;
  BufferedFile(BufferManager& owner, uint32_t id, FileSystem& files, std::unique_ptr<FileHandle> handle,
               uint32_t blockSize, std::string name);

  BufferManager& owner_;
  uint32_t id_;
  FileSystem& files_;
  std::unique_ptr<FileHandle> handle_;
  uint32_t blockSize_;
  std::string name_;
  uint64_t blocksOnDisk_;
  bool nameDurable_ = true;
  // Written in place since it was last flushed: a journal's chain still holds those commits.
  bool unflushed_ = false;
  // A commit could not reach the file; its journal finishes it when the file is opened again.
  bool stale_ = false;
};

// Read access to one block; keeps a cached block in memory while it lives.
class BlockRef {
 public:
  BlockRef() = default;
  BlockRef(BlockRef&& other) noexcept;
  BlockRef& operator=(BlockRef&& other) noexcept;
  ~BlockRef();
  const uint8_t* Data() const { return data_; }

 private:
  friend class BufferManager;
  struct Frame;
  BlockRef(const uint8_t* data, void* frame);
  const uint8_t* data_ = nullptr;
  void* frame_ = nullptr;  // the pinned cache frame, if any
};

class BufferManager {
 public:
  static constexpr size_t kDefaultMaxRam = 10u << 20;

  explicit BufferManager(size_t maxRamBytes = kDefaultMaxRam);
  ~BufferManager();
  BufferManager(const BufferManager&) = delete;
  BufferManager& operator=(const BufferManager&) = delete;

  void SetMaxRam(size_t bytes);
  size_t MaxRam() const { return maxRam_; }
  size_t CachedBytes() const { return cachedBytes_; }

  std::unique_ptr<BufferedFile> Attach(FileSystem& files, std::unique_ptr<FileHandle> handle, uint32_t blockSize,
                                       std::string name);

  // Makes this manager's journal in the folder now rather than at the first commit there: a new
  // file made after it is not made durable, empty, by the folder flush that names the journal.
  void PrepareJournal(FileSystem& files, const std::string& folder);
  // Removes the folder's journal when no file of the folder is attached (a create that failed).
  void DropIdleJournal(FileSystem& files, const std::string& folder);

  std::unique_ptr<Transaction> StartTransaction(uint32_t lsn);
  void StartNested(Transaction& tx) { tx.levels_.emplace_back(); }

  // The block as the transaction sees it (tx may be null: committed content only). Raises
  // "Block number is either < 0, or >= number of blocks in file" for a block beyond the file.
  BlockRef Read(BufferedFile& file, uint32_t block, const Transaction* tx);
  // The transaction's own copy of the block, made on first use.
  uint8_t* Modify(BufferedFile& file, uint32_t block, Transaction& tx);
  // A new block at or beyond the file's end: a copy filled with the filler byte.
  uint8_t* Append(BufferedFile& file, uint32_t block, Transaction& tx);

  // Makes everything committed to the file durable in the file itself, restarting the chains
  // that hold it; raises when that fails. For a caller about to rename or replace the file, which
  // its journal could not finish under another name.
  void FlushFile(BufferedFile& file);

  // A point where no pointer handed out for tx's copies is in use any more (see invariant 7).
  // Never raises: should the spill file fail, the copies simply stay in memory.
  void SafePoint(Transaction& tx);

  // Commits one level; returns true when the transaction is still nested afterwards. At the
  // outermost level writes and flushes (invariant 3); a failure there raises the commit-failed
  // text and leaves the transaction ended. A corrupted transaction is rolled back and refused.
  bool Commit(Transaction& tx);
  // Drops the innermost level's copies; returns true when still nested.
  bool Rollback(Transaction& tx);

  uint64_t DiskReads() const { return diskReads_; }

 private:
  friend class BufferedFile;
  friend class BlockRef;
  friend class Transaction;
  struct Frame;
  static uint64_t Key(const BufferedFile& file, uint32_t block) { return (uint64_t{file.id_} << 32) | block; }

  // The transaction's newest copy of a block, brought back from the spill file when it is there.
  const uint8_t* FindCopy(Transaction& tx, uint64_t key);
  // The copy's image in memory (loading it when spilled), marked used in this epoch.
  uint8_t* Resident(Transaction& tx, Transaction::Copy& copy);
  // Gives up a copy's memory and spill slot (the copy itself is about to be dropped).
  void Forget(Transaction& tx, Transaction::Copy& copy);
  void ForgetLevel(Transaction& tx, Transaction::Level& level);
  void Spill(Transaction& tx);
  std::unique_ptr<Frame> NewFrame(BufferedFile& file, uint32_t block);
  Frame* Load(BufferedFile& file, uint32_t block);
  void Touch(Frame* frame);
  void Unlink(Frame* frame);
  void EvictToLimit();
  void Drop(Frame* frame);
  void DetachFile(BufferedFile& file);
  void ForgetCached(BufferedFile& file);
  void Store(BufferedFile& file, uint32_t block, const uint8_t* data);
  // Caches a committed copy's own buffer for the block rather than a copy of it.
  void StoreOwned(BufferedFile& file, uint32_t block, std::unique_ptr<uint8_t[]> data);
  // Block buffers given back are reused before new ones are allocated: a fresh buffer costs the
  // allocator's search and a page fault for every page it touches.
  std::unique_ptr<uint8_t[]> TakeBuffer(uint32_t size);
  // The cached block's own buffer, taken out of the cache (null when not cached or pinned). A
  // transaction's first change to a block takes it rather than a copy of it: no buffer to find,
  // fault in and fill. The disk still holds the block as committed (invariant 2), so a reader
  // outside the transaction loads it again; the commit caches the changed copy.
  std::unique_ptr<uint8_t[]> TakeCached(uint64_t key);
  void GiveBuffer(std::unique_ptr<uint8_t[]> buffer, uint32_t size);
  void WriteAll(Transaction& tx, Transaction::Level& level);
  // The commit's LSN: the transaction's, or above every LSN already in its files.
  uint32_t CommitLsn(const Transaction& tx, const std::vector<BufferedFile*>& files);
  // Block i's image as committed (a spilled one read back into scratch), valid until the next call.
  using ImageOf = std::function<const uint8_t*(size_t)>;
  // Writes the commit's blocks in place, neighbours together, and flushes each file; false when
  // that failed. A spilled copy's image is cached as it goes (the caller forgets the files'
  // cached blocks should the commit not reach them); the copies in memory stay with the caller.
  bool WriteInPlace(const std::vector<Transaction::Copy*>& order, const ImageOf& imageOf);
  // The journal of this manager's commits in a file's folder (made on first use).
  using FolderKey = std::pair<FileSystem*, std::string>;
  static FolderKey FolderOf(const BufferedFile& file);
  CommitJournal& JournalFor(FileSystem& files, const std::string& folder);
  // Flushes the files the journal's chain wrote in place and restarts the chain; raises when a
  // flush fails (the chain still holds every commit then).
  void Checkpoint(CommitJournal& journal);
  // Checkpoints and removes a folder's journal; one whose files cannot be flushed is left to
  // recovery instead. Never raises.
  void CloseJournal(const FolderKey& folder);
  // Gives a folder's journal up to recovery: its file stays, unlocked, and its chain is forgotten.
  void AbandonJournal(const FolderKey& folder);
  // The folders whose journals' chains hold commits to the file not yet flushed into it.
  std::vector<FolderKey> JournalsHolding(const BufferedFile& file) const;
  // A file about to close: every chain holding its commits is checkpointed first, so no chain
  // names a file someone else may change next. Never raises.
  void SettleFile(BufferedFile& file);
  void CheckUsable(const BufferedFile& file) const;

  size_t maxRam_;
  size_t cachedBytes_ = 0;
  uint32_t nextFileId_ = 1;
  std::unordered_map<uint64_t, std::unique_ptr<Frame>> frames_;
  std::unique_ptr<Frame> spare_;
  std::map<uint32_t, std::vector<std::unique_ptr<uint8_t[]>>> spareBuffers_;
  size_t spareBytes_ = 0;
  // Live transactions: a file that closes takes its blocks out of them, so no copy outlives it.
  std::unordered_set<Transaction*> transactions_;
  Frame* lruHead_ = nullptr;  // most recently used
  Frame* lruTail_ = nullptr;
  uint64_t diskReads_ = 0;
  // Journals by folder, and how many attached files each folder has: a journal goes with the
  // folder's last file.
  std::map<FolderKey, std::unique_ptr<CommitJournal>> journals_;
  std::map<FolderKey, int> folderFiles_;
  // The files each journal's chain wrote in place and has not flushed.
  std::map<const CommitJournal*, std::vector<BufferedFile*>> unflushed_;
  // Where neighbouring blocks gather for one write; kept across commits so a commit neither
  // grows it again nor faults its pages in afresh.
  std::vector<uint8_t> run_;
};

}  // namespace ff
