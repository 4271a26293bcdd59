// Every lock held, kept by owner: each owner's locks in its own table (OwnedLocks.h).
//
// Owners holding locks at one time are few (transactions, and cursors outside one), so the
// holders of a resource are found by asking each owner; an owner's own requests, and the release
// of all its locks at the end of a transaction, touch only its table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/server/LockTypes.h"
#include "engine/server/OwnedLocks.h"

namespace ff {

class LockTable {
 public:
  struct Holder {
    LockOwner owner = 0;
    TffSrLockType type = ffsltNone;
  };

  // Calls visit(holder) for every holder of resource.
  template <typename Visit>
  void ForEachHolder(const LockResource& resource, Visit&& visit) const;
  // The type owner holds on resource, or null when none.
  const TffSrLockType* HeldBy(const LockResource& resource, LockOwner owner) const;
  // Sets the owner's lock on resource to type, adding it when the owner held none.
  void Set(const LockResource& resource, LockOwner owner, TffSrLockType type);
  // Gives owner a lock of type on resource when nobody holds one; false (and nothing changed)
  // when somebody does.
  bool AddIfFree(const LockResource& resource, LockOwner owner, TffSrLockType type);
  void Remove(const LockResource& resource, LockOwner owner);
  void RemoveOwner(LockOwner owner);
  // Drops the owner's locks on every resource for which matches(resource) is true.
  template <typename Matches>
  void RemoveOwnerWhere(LockOwner owner, Matches&& matches);
  // Calls visit(resource, holder) for every lock held, in no particular order.
  template <typename Visit>
  void ForEach(Visit&& visit) const;
  // Locks held, counting each owner of a shared resource.
  size_t Size() const;

 private:
  struct Owner {
    LockOwner id;
    OwnedLocks locks;
  };
  Owner* Find(LockOwner owner);
  const Owner* Find(LockOwner owner) const;
  // Drops the owner once it holds nothing.
  void Prune(LockOwner owner);

  std::vector<Owner> owners_;
};

template <typename Visit>
void LockTable::ForEachHolder(const LockResource& resource, Visit&& visit) const {
  for (const Owner& o : owners_)
    if (const TffSrLockType* type = o.locks.Find(resource)) visit(Holder{o.id, *type});
}

template <typename Matches>
void LockTable::RemoveOwnerWhere(LockOwner owner, Matches&& matches) {
  if (Owner* o = Find(owner)) o->locks.EraseWhere(matches);
  Prune(owner);
}

template <typename Visit>
void LockTable::ForEach(Visit&& visit) const {
  for (const Owner& o : owners_)
    o.locks.ForEach([&](const LockResource& resource, TffSrLockType type) { visit(resource, Holder{o.id, type}); });
}

}  // namespace ff
