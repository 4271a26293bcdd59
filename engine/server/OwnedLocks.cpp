/*
 * Stores one owner's locks in two places: a sorted array for exclusive record locks that arrive in
 * rising order, and a hash table for the rest. Lookups, changes and erasures try the array first,
 * then the slots. Pointers returned by Find into the slots hold only until the next change.
 */
#include "engine/server/OwnedLocks.h"

#include <algorithm>

namespace ff {

namespace {

// A power of two, kept so by doubling, because slot numbers are masked with size - 1. At 16 slots
// the 13th lock makes the table grow, since 13 * 5 = 65 exceeds 16 * 4 = 64.
constexpr size_t kFirstCapacity = 16;

// Folds high bits into the low ones, the only bits the mask in Home keeps.
uint64_t Mix(uint64_t x) {
  x ^= x >> 33;
  x *= 0xff51afd7ed558ccdULL;
  x ^= x >> 33;
  x *= 0xc4ceb9fe1a85ec53ULL;
  x ^= x >> 33;
  return x;
}

}  // namespace

size_t OwnedLocks::Home(const LockResource& resource) const {
  uint64_t key =
      resource.item * 0x9e3779b97f4a7c15ULL ^ (uint64_t{resource.table} << 8) ^ static_cast<uint64_t>(resource.scope);
  return static_cast<size_t>(Mix(key)) & (slots_.size() - 1);
}

// Needs a non-empty slot array, so callers test size_ or grow first. The loop ends because the
// fill limit leaves a free slot.
size_t OwnedLocks::Probe(const LockResource& resource) const {
  const size_t mask = slots_.size() - 1;
  size_t i = Home(resource);
  while (slots_[i].used && !slots_[i].Holds(resource)) i = (i + 1) & mask;
  return i;
}

size_t OwnedLocks::FindRising(const LockResource& resource) const {
  if (rising_.empty() || resource.scope != LockScope::kRecord || resource.table != risingTable_ ||
      resource.item > rising_.back())
    return rising_.size();
  auto it = std::lower_bound(rising_.begin(), rising_.end(), resource.item);
  return it != rising_.end() && *it == resource.item ? size_t(it - rising_.begin()) : rising_.size();
}

const TffSrLockType* OwnedLocks::Find(const LockResource& resource) const {
  if (FindRising(resource) != rising_.size()) return &kRisingType;
  if (size_ == 0) return nullptr;
  const Slot& slot = slots_[Probe(resource)];
  return slot.used ? &slot.type : nullptr;
}

// With 5 and 8 in the array, an exclusive lock on record 9 is appended, while 7 goes to the slots.
// A resource already in the slots stays there even when it becomes exclusive, so it is never
// listed twice.
void OwnedLocks::Set(const LockResource& resource, TffSrLockType type) {
  const size_t rising = FindRising(resource);
  if (rising != rising_.size()) {
    if (type == kRisingType) return;
    // The array can hold only exclusive locks, so one set to another type moves to the slots.
    rising_.erase(rising_.begin() + ptrdiff_t(rising));
  } else if (type == kRisingType && resource.scope == LockScope::kRecord &&
             (rising_.empty() || (resource.table == risingTable_ && resource.item > rising_.back())) &&
             (size_ == 0 || !slots_[Probe(resource)].used)) {
    risingTable_ = resource.table;
    rising_.push_back(resource.item);
    return;
  }
  // At most four fifths full: probe runs stay short, and the array small.
  if ((size_ + 1) * 5 > slots_.size() * 4) Grow();
  Slot& slot = slots_[Probe(resource)];
  if (!slot.used) {
    slot = Slot{resource.item, resource.table, resource.scope, type, true};
    ++size_;
    return;
  }
  slot.type = type;
}

void OwnedLocks::Erase(const LockResource& resource) {
  const size_t rising = FindRising(resource);
  if (rising != rising_.size()) {
    rising_.erase(rising_.begin() + ptrdiff_t(rising));
    return;
  }
  if (size_ == 0) return;
  size_t i = Probe(resource);
  if (slots_[i].used) FreeSlot(i);
}

void OwnedLocks::FreeSlot(size_t i) {
  // Backward shift: pull back every later member of the run that may sit in the hole (its home
  // is not cyclically after the hole), so no lookup meets a free slot before its resource.
  const size_t mask = slots_.size() - 1;
  size_t hole = i;
  // Example with the hole at 3: a lock in slot 4 with home 4 stays (0 < 1), while one in slot 5
  // with home 3 moves into the hole (2 >= 2), and 5 becomes the new hole.
  for (size_t j = (i + 1) & mask; slots_[j].used; j = (j + 1) & mask) {
    size_t home = Home(slots_[j].Resource());
    if (((j - home) & mask) >= ((j - hole) & mask)) {
      slots_[hole] = slots_[j];
      hole = j;
    }
  }
  slots_[hole] = Slot{};
  --size_;
}

// Each lock is placed anew, because its home depends on the array's size.
void OwnedLocks::Grow() {
  std::vector<Slot> old = std::move(slots_);
  slots_.assign(std::max(kFirstCapacity, old.size() * 2), Slot{});
  for (const Slot& slot : old)
    if (slot.used) slots_[Probe(slot.Resource())] = slot;
}

}  // namespace ff
