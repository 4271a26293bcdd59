// A transaction's private copies of the blocks it changed, by nesting level.
//
// The buffer manager makes a copy the first time a transaction changes a block, and every read by
// that transaction sees the copy. Nothing reaches the file before the outermost commit; a rollback
// drops the copies. An inner level's commit folds its copies into the level below. Past the buffer
// manager's MaxRAM, copies not used lately wait in the transaction's spill file (SpillFile.h)
// and come back when used again.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace ff {

class BufferedFile;
class BufferManager;
class SpillFile;

class Transaction {
 public:
  explicit Transaction(uint32_t lsn);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  uint32_t Lsn() const { return lsn_; }
  void SetLsn(uint32_t lsn) { lsn_ = lsn; }
  int NestingLevel() const { return static_cast<int>(levels_.size()); }
  // An earlier failure inside the transaction: it may only be rolled back.
  bool Corrupted() const { return corrupted_; }
  void MarkCorrupted() { corrupted_ = true; }
  bool Ended() const { return ended_; }
  size_t ChangedBlockCount() const;
  // Bytes of changed blocks held in memory, and whether some ever went to the spill file.
  size_t BytesInMemory() const { return inMemory_; }
  bool Spilled() const { return spill_ != nullptr; }
  // Unique within the run, so per-transaction caches never mistake a new transaction for an old.
  uint64_t Serial() const { return serial_; }

 private:
  friend class BufferManager;
  struct Copy {
    BufferedFile* file;
    uint32_t block;
    std::unique_ptr<uint8_t[]> data;  // null while the image waits in the spill file
    uint64_t slot = ~uint64_t{0};     // its place in the spill file, kept for its next trip there
    uint64_t lastUse = 0;             // the epoch it was last used in
    bool dirty = true;                // changed since it was last written to the spill file
  };
  using Level = std::unordered_map<uint64_t, Copy>;

  static uint64_t NextSerial() {
    static std::atomic<uint64_t> counter{0};
    return ++counter;
  }

  BufferManager* owner_ = nullptr;  // knows the transaction while it lives
  uint32_t lsn_;
  uint64_t serial_;
  bool corrupted_ = false;
  bool ended_ = false;
  std::vector<Level> levels_;
  size_t inMemory_ = 0;  // bytes of copies held in memory
  uint64_t epoch_ = 1;   // moves on at every safe point
  bool spillFailed_ = false;
  std::unique_ptr<SpillFile> spill_;
};

}  // namespace ff
