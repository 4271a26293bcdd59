#include "engine/server/LockTable.h"

#include <algorithm>
#include <bit>

namespace ff {

namespace {

constexpr size_t kFirstCapacity = 64;

uint64_t Mix(uint64_t x) {
  x ^= x >> 33;
  x *= 0xff51afd7ed558ccdULL;
  x ^= x >> 33;
  x *= 0xc4ceb9fe1a85ec53ULL;
  x ^= x >> 33;
  return x;
}

}  // namespace

size_t LockTable::Home(const LockResource& resource) const {
  uint64_t key = resource.item * 0x9e3779b97f4a7c15ULL ^ (uint64_t{resource.table} << 8) ^
                 static_cast<uint64_t>(resource.scope);
  return static_cast<size_t>(Mix(key)) & (slots_.size() - 1);
}

size_t LockTable::Probe(const LockResource& resource) const {
  const size_t mask = slots_.size() - 1;
  size_t i = Home(resource);
  while (slots_[i].used && !slots_[i].Holds(resource)) i = (i + 1) & mask;
  return i;
}

std::span<const LockTable::Holder> LockTable::HoldersOf(const Slot& slot) const {
  if (slot.one.type == kShared) return shared_[slot.one.owner];
  return {&slot.one, 1};
}

std::span<const LockTable::Holder> LockTable::Holders(const LockResource& resource) const {
  if (size_ == 0) return {};
  const Slot& slot = slots_[Probe(resource)];
  if (!slot.used) return {};
  return HoldersOf(slot);
}

bool LockTable::AddIfFree(const LockResource& resource, LockOwner owner, TffSrLockType type) {
  // At most four fifths full: probe runs stay short, and the array small.
  if ((size_ + 1) * 5 > slots_.size() * 4) Grow();
  Slot& slot = slots_[Probe(resource)];
  if (slot.used) return false;
  slot.used = true;
  slot.item = resource.item;
  slot.table = resource.table;
  slot.scope = resource.scope;
  slot.one = {owner, type};
  ++size_;
  return true;
}

void LockTable::Set(const LockResource& resource, LockOwner owner, TffSrLockType type) {
  if (AddIfFree(resource, owner, type)) return;
  Slot& slot = slots_[Probe(resource)];
  if (slot.one.type != kShared) {
    if (slot.one.owner == owner) {
      slot.one.type = type;
      return;
    }
    uint32_t list = NewSharedList();
    shared_[list] = {slot.one, {owner, type}};
    slot.one = {list, kShared};
    return;
  }
  std::vector<Holder>& holders = shared_[slot.one.owner];
  for (Holder& h : holders)
    if (h.owner == owner) {
      h.type = type;
      return;
    }
  holders.push_back({owner, type});
}

uint32_t LockTable::NewSharedList() {
  if (freeShared_.empty()) {
    shared_.emplace_back();
    return static_cast<uint32_t>(shared_.size() - 1);
  }
  uint32_t list = freeShared_.back();
  freeShared_.pop_back();
  return list;
}

void LockTable::Remove(const LockResource& resource, LockOwner owner) {
  if (size_ == 0) return;
  size_t i = Probe(resource);
  if (slots_[i].used) RemoveAt(i, owner);
}

bool LockTable::RemoveAt(size_t i, LockOwner owner) {
  Slot& slot = slots_[i];
  if (slot.one.type != kShared) {
    if (slot.one.owner != owner) return false;
    FreeSlot(i);
    return true;
  }
  const auto list = static_cast<uint32_t>(slot.one.owner);
  std::vector<Holder>& holders = shared_[list];
  std::erase_if(holders, [&](const Holder& h) { return h.owner == owner; });
  if (holders.size() > 1) return false;
  const bool nobody = holders.empty();
  if (!nobody) slot.one = holders.front();
  holders.clear();
  freeShared_.push_back(list);
  if (!nobody) return false;
  FreeSlot(i);
  return true;
}

void LockTable::ReleaseIfEmpty() {
  if (size_ != 0 || slots_.size() <= kFirstCapacity * 16) return;
  // A big transaction leaves a big array: let it go, rather than scan it at every later end.
  slots_ = {};
  shared_ = {};
  freeShared_ = {};
}

void LockTable::FreeSlot(size_t i) {
  // Backward shift: pull back every later member of the run that may sit in the hole (its home
  // is not cyclically after the hole), so no lookup meets a free slot before its resource.
  const size_t mask = slots_.size() - 1;
  size_t hole = i;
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

void LockTable::Grow() {
  std::vector<Slot> old = std::move(slots_);
  slots_.assign(std::max(kFirstCapacity, old.size() * 2), Slot{});
  for (const Slot& slot : old)
    if (slot.used) slots_[Probe(slot.Resource())] = slot;
}

}  // namespace ff
