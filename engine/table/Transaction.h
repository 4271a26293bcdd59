// A transaction's private copies of the blocks it changed, by nesting level.
//
// The buffer manager makes a copy the first time a transaction changes a block, and every read by
// that transaction sees the copy. Nothing reaches the file before the outermost commit; a rollback
// drops the copies. An inner level's commit folds its copies into the level below.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace ff {

class BufferedFile;
class BufferManager;

class Transaction {
 public:
  explicit Transaction(uint32_t lsn) : lsn_(lsn), serial_(NextSerial()), levels_(1) {}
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
  // Unique within the run, so per-transaction caches never mistake a new transaction for an old.
  uint64_t Serial() const { return serial_; }

 private:
  friend class BufferManager;
  struct Copy {
    BufferedFile* file;
    uint32_t block;
    std::unique_ptr<uint8_t[]> data;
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
};

}  // namespace ff
