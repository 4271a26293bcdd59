// The lock manager's resources and who holds each, kept in one open-addressed array.
//
// Inside a transaction every inserted, changed or deleted record takes a lock held until the
// transaction ends, so a bulk change grants a lock per row: here a grant costs a probe into the
// array and no allocation, and a slot is small, since fresh memory is dear. A resource has one
// holder almost always; the rare resource shared by several owners keeps its holders in a
// separate list.
//
// Invariants: 1. a resource is present exactly when it has at least one holder; 2. an owner is
// listed at most once per resource; 3. every present resource lies in the probe run that starts at
// its home slot, with no free slot between (linear probing, deletion by backward shift).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/server/LockTypes.h"

namespace ff {

class LockTable {
 public:
  struct Holder {
    LockOwner owner = 0;
    TffSrLockType type = ffsltNone;
  };

  // The holders of resource (empty when none).
  std::span<const Holder> Holders(const LockResource& resource) const;
  // Sets the owner's lock on resource to type, adding the owner when it held none.
  void Set(const LockResource& resource, LockOwner owner, TffSrLockType type);
  // Gives owner a lock of type on resource when nobody holds one; false (and nothing changed) when
  // somebody does. One probe, for the common request on a free resource.
  bool AddIfFree(const LockResource& resource, LockOwner owner, TffSrLockType type);
  // Drops the owner's lock on resource; the resource goes when no holder is left.
  void Remove(const LockResource& resource, LockOwner owner);
  // Drops the owner's locks on every resource for which matches(resource) is true.
  template <typename Matches>
  void RemoveOwnerWhere(LockOwner owner, Matches&& matches);
  // Calls visit(resource, holders) for every resource, in no particular order.
  template <typename Visit>
  void ForEach(Visit&& visit) const;
  size_t Size() const { return size_; }

 private:
  // The holder's type that marks a slot whose holders are listed in shared_ (at one.owner).
  static constexpr auto kShared = static_cast<TffSrLockType>(0xff);

  struct Slot {
    Holder one;  // the only holder, unless one.type is kShared
    uint64_t item = 0;
    uint32_t table = 0;
    LockScope scope = LockScope::kRecord;
    bool used = false;

    LockResource Resource() const { return {scope, table, item}; }
    bool Holds(const LockResource& r) const { return item == r.item && table == r.table && scope == r.scope; }
  };

  size_t Home(const LockResource& resource) const;
  // The slot of resource, or the free slot where it would go.
  size_t Probe(const LockResource& resource) const;
  std::span<const Holder> HoldersOf(const Slot& slot) const;
  // Drops owner from the slot at i; true when the slot then held nobody and was freed (another
  // resource may then have moved into slot i).
  bool RemoveAt(size_t i, LockOwner owner);
  void FreeSlot(size_t i);
  void ReleaseIfEmpty();
  void Grow();
  uint32_t NewSharedList();

  std::vector<Slot> slots_;
  size_t size_ = 0;
  std::vector<std::vector<Holder>> shared_;
  std::vector<uint32_t> freeShared_;
};

template <typename Matches>
void LockTable::RemoveOwnerWhere(LockOwner owner, Matches&& matches) {
  // A free makes a later resource shift back into slot i, so slot i is looked at again. One that
  // wraps round from the front was looked at already; a second look finds the owner gone.
  for (size_t i = 0; i < slots_.size();) {
    if (slots_[i].used && matches(slots_[i].Resource()) && RemoveAt(i, owner)) continue;
    ++i;
  }
  ReleaseIfEmpty();
}

template <typename Visit>
void LockTable::ForEach(Visit&& visit) const {
  for (const Slot& slot : slots_)
    if (slot.used) visit(slot.Resource(), HoldersOf(slot));
}

}  // namespace ff
