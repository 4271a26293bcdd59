// The locks one owner holds: resource to type, in one open-addressed array.
//
// Inside a transaction every inserted, changed or deleted record takes a lock held until the
// transaction ends, so a bulk change grants a lock per row: here a grant costs a probe and no
// allocation, and a slot takes 16 bytes, since fresh memory (a page fault per page) is dear.
//
// A bulk insert locks its new records in rising order of reference, one table at a time: such
// exclusive record locks go to a plain sorted array instead (8 bytes each, appended, found by
// halving), so the common case neither hashes nor grows a table.
//
// Invariants: 1. a resource is listed at most once, in the array or in the slots; 2. every
// resource in the slots lies in the probe run that starts at its home slot, with no free slot
// between (linear probing, deletion by backward shift); 3. the array holds exclusive locks on
// records of rising_ table, in strictly rising order of reference.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/server/LockTypes.h"

namespace ff {

class OwnedLocks {
 public:
  // The type held on resource, or null when none.
  const TffSrLockType* Find(const LockResource& resource) const;
  void Set(const LockResource& resource, TffSrLockType type);
  void Erase(const LockResource& resource);
  // Erases every lock whose resource matches.
  template <typename Matches>
  void EraseWhere(Matches&& matches);
  // Calls visit(resource, type) for every lock, in no particular order.
  template <typename Visit>
  void ForEach(Visit&& visit) const;
  size_t Size() const { return size_ + rising_.size(); }

 private:
  static constexpr TffSrLockType kRisingType = ffsltExclusive;

  // Where resource sits in rising_, or rising_.size() when it is not there.
  size_t FindRising(const LockResource& resource) const;
  struct Slot {
    uint64_t item = 0;
    uint32_t table = 0;
    LockScope scope = LockScope::kRecord;
    TffSrLockType type = ffsltNone;
    bool used = false;

    LockResource Resource() const { return {scope, table, item}; }
    bool Holds(const LockResource& r) const { return item == r.item && table == r.table && scope == r.scope; }
  };

  size_t Home(const LockResource& resource) const;
  // The slot of resource, or the free slot where it would go.
  size_t Probe(const LockResource& resource) const;
  void FreeSlot(size_t i);
  void Grow();

  std::vector<Slot> slots_;
  size_t size_ = 0;
  uint32_t risingTable_ = 0;
  std::vector<uint64_t> rising_;
};

template <typename Matches>
void OwnedLocks::EraseWhere(Matches&& matches) {
  // A free makes a later lock shift back into slot i, so slot i is looked at again. One that
  // wraps round from the front was looked at already and kept; a second look keeps it again.
  for (size_t i = 0; i < slots_.size();) {
    if (slots_[i].used && matches(slots_[i].Resource())) {
      FreeSlot(i);
      continue;
    }
    ++i;
  }
  std::erase_if(rising_, [&](uint64_t item) { return matches(LockResource{LockScope::kRecord, risingTable_, item}); });
}

template <typename Visit>
void OwnedLocks::ForEach(Visit&& visit) const {
  for (const Slot& slot : slots_)
    if (slot.used) visit(slot.Resource(), slot.type);
  for (uint64_t item : rising_) visit(LockResource{LockScope::kRecord, risingTable_, item}, kRisingType);
}

}  // namespace ff
