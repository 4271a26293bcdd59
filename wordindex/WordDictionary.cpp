/*
 * Stores the entries in one vector and links them by index, both into the chains that start in
 * slots_ and into a free list of released entries. Insert takes a released entry before it grows
 * the vector, Find and Remove walk one chain, and Visit walks them all. Growing the vector can
 * move the entries, so a block pointer from Find or Insert is not to be kept across a later
 * Insert.
 */
#include "wordindex/WordDictionary.h"

#include <algorithm>
#include <utility>

namespace rb {

uint32_t ElfHash(std::string_view bytes) {
  uint32_t h = 0;
  for (unsigned char c : bytes) {
    h = (h << 4) + c;
    // The top four bits are folded into bits 4 to 7 and then cleared, so the hash stays below
    // 2^28.
    const uint32_t g = h & 0xF0000000u;
    if (g) h ^= g >> 24;
    h &= ~g;
  }
  return h;
}

WordDictionary::WordDictionary() : slots_(kInitialSize, -1) {}

void WordDictionary::SetSize(int size, int maxSize) {
  maxSize_ = std::max(maxSize, 1);
  size = std::clamp(size, 1, maxSize_);
  if (size == Size()) return;
  std::vector<int> order;
  order.reserve(count_);
  for (int head : slots_)
    for (int i = head; i >= 0; i = entries_[i].next) order.push_back(i);
  slots_.assign(static_cast<size_t>(size), -1);
  // Re-insert back to front so that each chain keeps its relative order.
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    Entry& entry = entries_[*it];
    const int slot = SlotOf(entry.hash);
    entry.next = slots_[slot];
    slots_[slot] = *it;
  }
}

TrbBlock* WordDictionary::Find(std::string_view word, bool& found) {
  const uint32_t hash = ElfHash(word);
  const int slot = SlotOf(hash);
  int previous = -1;
  for (int i = slots_[slot]; i >= 0; previous = i, i = entries_[i].next) {
    Entry& entry = entries_[i];
    if (entry.hash != hash || entry.word != word) continue;
    // A hit further back moves to the front. Its successor goes to the predecessor before
    // entry.next is overwritten, or the rest of the chain would be lost.
    if (previous >= 0) {
      entries_[previous].next = entry.next;
      entry.next = slots_[slot];
      slots_[slot] = i;
    }
    found = true;
    return &entry.block;
  }
  found = false;
  return nullptr;
}

TrbBlock* WordDictionary::Insert(std::string_view word, TrbBlock block) {
  int index;
  if (freeList_ >= 0) {
    index = freeList_;
    freeList_ = entries_[index].next;
  } else {
    index = static_cast<int>(entries_.size());
    entries_.emplace_back();
  }
  Entry& entry = entries_[index];
  entry.word.assign(word);
  entry.block = std::move(block);
  entry.hash = ElfHash(word);
  const int slot = SlotOf(entry.hash);
  entry.next = slots_[slot];
  slots_[slot] = index;
  ++count_;
  // Entry 3001 in 1000 slots doubles them to 2000. SetSize relinks indexes and moves no entry.
  if (count_ > 3 * Size() && Size() < maxSize_) SetSize(std::min(2 * Size(), maxSize_), maxSize_);
  return &entries_[index].block;
}

void WordDictionary::Unlink(int slot, int previous, int index) {
  if (previous >= 0)
    entries_[previous].next = entries_[index].next;
  else
    slots_[slot] = entries_[index].next;
}

void WordDictionary::Release(int index) {
  Entry& entry = entries_[index];
  std::string().swap(entry.word);
  // The empty block makes Clear pass over released entries.
  entry.block = TrbBlock();
  entry.next = freeList_;
  freeList_ = index;
  --count_;
}

TrbBlock WordDictionary::Remove(std::string_view word, bool& found) {
  const uint32_t hash = ElfHash(word);
  const int slot = SlotOf(hash);
  int previous = -1;
  for (int i = slots_[slot]; i >= 0; previous = i, i = entries_[i].next) {
    if (entries_[i].hash != hash || entries_[i].word != word) continue;
    Unlink(slot, previous, i);
    // Taken out before Release overwrites it.
    TrbBlock block = std::move(entries_[i].block);
    Release(i);
    found = true;
    return block;
  }
  found = false;
  return TrbBlock();
}

void WordDictionary::Visit(const Visitor& visitor) {
  for (int slot = 0; slot < Size(); ++slot) {
    int previous = -1;
    int i = slots_[slot];
    while (i >= 0) {
      // Read first, because Release reuses next for the free list.
      const int next = entries_[i].next;
      bool remove = false;
      // The visitor must not relink chains, as a Find can, since previous and next would go stale.
      const bool goOn = visitor(entries_[i].word, entries_[i].block, remove);
      if (remove) {
        Unlink(slot, previous, i);
        Release(i);
      } else {
        previous = i;
      }
      if (!goOn) return;
      i = next;
    }
  }
}

void WordDictionary::Clear(const std::function<void(TrbBlock)>& release) {
  for (Entry& entry : entries_)
    if (entry.block) release(std::move(entry.block));
  entries_.clear();
  // The table keeps the size it has grown to.
  std::fill(slots_.begin(), slots_.end(), -1);
  freeList_ = -1;
  count_ = 0;
}

}  // namespace rb
