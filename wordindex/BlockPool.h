// Memory of the word cache's blocks, with size-class pools and the accounting the statistics show.
//
// Every block is counted at its size rounded up to a multiple of 16. Blocks handed out count as
// memory in use; freed blocks kept for reuse count as pooled; the peak counts both.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace rb {

// One block's memory, owned.
class TrbBlock {
 public:
  TrbBlock() = default;
  uint8_t* Data() const { return data_.get(); }
  size_t Capacity() const { return capacity_; }
  explicit operator bool() const { return data_ != nullptr; }

 private:
  friend class BlockPool;
  TrbBlock(std::unique_ptr<uint8_t[]> data, size_t capacity) : data_(std::move(data)), capacity_(capacity) {}

  std::unique_ptr<uint8_t[]> data_;
  size_t capacity_ = 0;
};

class BlockPool {
 public:
  // A block of at least size bytes whose size field says size.
  TrbBlock Take(size_t size);
  void Give(TrbBlock block);
  // Releases the pooled memory, letting the user interface catch up after each chain.
  void Empty();
  // With pooling off, freed blocks are released at once.
  void SetPooling(bool on);
  bool Pooling() const { return pooling_; }

  int64_t InUse() const { return inUse_; }
  int64_t Pooled() const { return pooled_; }
  int64_t Peak() const { return peak_; }

 private:
  using Chain = std::vector<std::unique_ptr<uint8_t[]>>;
  static constexpr size_t kSmallLimit = 128;

  Chain* ChainFor(size_t capacity, bool create);
  void NotePeak();

  bool pooling_ = true;
  std::array<Chain, kSmallLimit / 16> small_;
  std::map<size_t, Chain> large_;
  int64_t inUse_ = 0;
  int64_t pooled_ = 0;
  int64_t peak_ = 0;
};

}  // namespace rb
