/*
 * Keeps a flat list of owners, each with its own set of locks, and answers questions about a
 * resource by asking each owner in turn. It does no locking itself; the caller must serialize
 * access. Removals drop an owner left without locks, so the list stays short.
 */
#include "engine/server/LockTable.h"

#include <algorithm>

namespace ff {

LockTable::Owner* LockTable::Find(LockOwner owner) {
  for (Owner& o : owners_)
    if (o.id == owner) return &o;
  return nullptr;
}

const LockTable::Owner* LockTable::Find(LockOwner owner) const {
  for (const Owner& o : owners_)
    if (o.id == owner) return &o;
  return nullptr;
}

// Erasing moves later owners down, so pointers from Find must not be used afterwards.
void LockTable::Prune(LockOwner owner) {
  std::erase_if(owners_, [&](const Owner& o) { return o.id == owner && o.locks.Size() == 0; });
}

const TffSrLockType* LockTable::HeldBy(const LockResource& resource, LockOwner owner) const {
  const Owner* o = Find(owner);
  return o != nullptr ? o->locks.Find(resource) : nullptr;
}

void LockTable::Set(const LockResource& resource, LockOwner owner, TffSrLockType type) {
  Owner* o = Find(owner);
  if (o == nullptr) o = &owners_.emplace_back(Owner{owner, {}});
  o->locks.Set(resource, type);
}

// The owner's own lock also counts as taken, so a conversion is refused here and left to the
// caller.
bool LockTable::AddIfFree(const LockResource& resource, LockOwner owner, TffSrLockType type) {
  for (const Owner& o : owners_)
    if (o.locks.Find(resource) != nullptr) return false;
  Set(resource, owner, type);
  return true;
}

void LockTable::Remove(const LockResource& resource, LockOwner owner) {
  if (Owner* o = Find(owner)) o->locks.Erase(resource);
  Prune(owner);
}

void LockTable::RemoveOwner(LockOwner owner) {
  std::erase_if(owners_, [&](const Owner& o) { return o.id == owner; });
}

size_t LockTable::Size() const {
  size_t size = 0;
  for (const Owner& o : owners_) size += o.locks.Size();
  return size;
}

}  // namespace ff
