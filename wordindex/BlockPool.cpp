/*
 * Lends out block memory and takes it back by size class, so a pooled buffer is reused only for a
 * request that rounds up to the same capacity. Take moves bytes from pooled to in use, and Give
 * moves them back or, with pooling off, lets them go. A block must return through Give: destroying
 * it frees the memory but leaves it counted as in use.
 */
#include "wordindex/BlockPool.h"

#include <algorithm>

#include "platform/PendingEvents.h"
#include "wordindex/BlockLayout.h"
#include "wordindex/TrbBase.h"

namespace rb {

BlockPool::Chain* BlockPool::ChainFor(size_t capacity, bool create) {
  // Capacities 16 to 128 map to chains 0 to 7, so 48 gives 2.
  if (capacity <= kSmallLimit) return &small_[capacity / 16 - 1];
  auto it = large_.find(capacity);
  if (it != large_.end()) return &it->second;
  return create ? &large_[capacity] : nullptr;
}

void BlockPool::NotePeak() { peak_ = std::max(peak_, inUse_ + pooled_); }

TrbBlock BlockPool::Take(size_t size) {
  // Room for the header fields even when a caller asks for less.
  const size_t capacity = RoundUp16(std::max<size_t>(size, 16));
  std::unique_ptr<uint8_t[]> data;
  Chain* chain = ChainFor(capacity, false);
  if (chain && !chain->empty()) {
    data = std::move(chain->back());
    chain->pop_back();
    pooled_ -= static_cast<int64_t>(capacity);
  } else {
    data = std::make_unique_for_overwrite<uint8_t[]>(capacity);
  }
  inUse_ += static_cast<int64_t>(capacity);
  NotePeak();
  // Only the size field is set; the other bytes are left uninitialized or as the last user left
  // them.
  block::Put(data.get(), block::kSize, static_cast<int32_t>(size));
  return TrbBlock(std::move(data), capacity);
}

void BlockPool::Give(TrbBlock block) {
  if (!block) return;
  const size_t capacity = block.capacity_;
  inUse_ -= static_cast<int64_t>(capacity);
  if (!pooling_) return;
  ChainFor(capacity, true)->push_back(std::move(block.data_));
  pooled_ += static_cast<int64_t>(capacity);
  NotePeak();
}

void BlockPool::Empty() {
  for (Chain& chain : small_) {
    if (chain.empty()) continue;
    // Swapping with a temporary frees the vector's own storage too, which clear() would keep.
    Chain().swap(chain);
    platform::ProcessPendingEvents();
  }
  while (!large_.empty()) {
    large_.erase(large_.begin());
    platform::ProcessPendingEvents();
  }
  pooled_ = 0;
}

void BlockPool::SetPooling(bool on) {
  if (pooling_ && !on) Empty();
  pooling_ = on;
}

}  // namespace rb
