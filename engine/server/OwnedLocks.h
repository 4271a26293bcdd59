// The locks one owner holds: resource to type, in one open-addressed array.
//
// Inside a transaction every inserted, changed or deleted record takes a lock held until the
// transaction ends, so a bulk change grants a lock per row: here a grant costs a probe and no
// allocation, and a slot takes 16 bytes, since fresh memory (a page fault per page) is dear.
//
// Invariants: 1. a resource is listed at most once; 2. every listed resource lies in the probe
// run that starts at its home slot, with no free slot between (linear probing, deletion by
// backward shift).
#pragma once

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
  size_t Size() const { return size_; }

 private:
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
}

template <typename Visit>
void OwnedLocks::ForEach(Visit&& visit) const {
  for (const Slot& slot : slots_)
    if (slot.used) visit(slot.Resource(), slot.type);
}

}  // namespace ff
