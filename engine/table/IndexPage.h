// Accessors for one B-tree page (an "FFIH" block of block type 1).
//
// Leaf: m reference numbers (8 bytes) from offset 36, then m keys. Inner page: m child page
// numbers (4 bytes; child i+1 holds the keys greater than key i), then m reference numbers, then m
// keys; the child left of the first key sits at offset 32. The sequential index stores no keys:
// its reference numbers are its keys, so its stored key length is 0 here.
#pragma once

#include <cstdint>
#include <cstring>

#include "engine/table/BlockFormat.h"

namespace ff {

// Largest odd number of entries of the given size that fit after the page header.
inline uint32_t MaxPageKeys(uint32_t blockSize, uint32_t entrySize) {
  uint32_t m = (blockSize - static_cast<uint32_t>(blk::page::kEntries)) / entrySize;
  return (m % 2 == 0) ? m - 1 : m;
}

// Index geometry shared by every page of one index.
struct IndexGeometry {
  uint32_t blockSize = 0;
  uint16_t keyLength = 0;        // as written in page headers (8 for the sequential index)
  uint32_t storedKeyLength = 0;  // bytes of key per entry (0 for the sequential index)
  uint32_t leafMax = 0;
  uint32_t innerMax = 0;

  IndexGeometry() = default;
  IndexGeometry(uint32_t blockSizeIn, uint32_t keyLengthIn, bool refsOnly)
      : blockSize(blockSizeIn),
        keyLength(static_cast<uint16_t>(keyLengthIn)),
        storedKeyLength(refsOnly ? 0 : keyLengthIn),
        leafMax(MaxPageKeys(blockSizeIn, storedKeyLength + 8)),
        innerMax(MaxPageKeys(blockSizeIn, storedKeyLength + 12)) {}
};

template <typename Byte>
class PageAccess {
 public:
  PageAccess(Byte* data, const IndexGeometry& geometry) : d_(data), g_(&geometry) {}
  Byte* Data() const { return d_; }
  bool Leaf() const { return d_[blk::page::kLeaf] != 0; }
  uint32_t Level() const { return d_[blk::page::kNodeLevel]; }
  uint32_t Count() const { return blk::Get32(d_, blk::page::kKeyCount); }
  uint32_t Max() const { return blk::Get32(d_, blk::page::kMaxKeys); }
  uint32_t MinKeys() const { return (Max() - 1) / 2; }
  size_t RefOffset(uint32_t i) const { return blk::page::kEntries + (Leaf() ? 0 : 4 * size_t{Max()}) + 8 * size_t{i}; }
  size_t KeyOffset(uint32_t i) const {
    if (g_->storedKeyLength == 0) return RefOffset(i);
    return blk::page::kEntries + (Leaf() ? 8 : 12) * size_t{Max()} + size_t{g_->storedKeyLength} * i;
  }
  Byte* Key(uint32_t i) const { return d_ + KeyOffset(i); }
  uint64_t Ref(uint32_t i) const { return blk::Get64(d_, RefOffset(i)); }
  uint32_t Child(uint32_t j) const {
    return j == 0 ? blk::Get32(d_, blk::page::kLeftChild) : blk::Get32(d_, blk::page::kEntries + 4 * size_t{j - 1});
  }

 protected:
  Byte* d_;
  const IndexGeometry* g_;
};

using ConstPage = PageAccess<const uint8_t>;

class MutablePage : public PageAccess<uint8_t> {
 public:
  using PageAccess::PageAccess;
  void SetCount(uint32_t n) { blk::Set32(d_, blk::page::kKeyCount, n); }
  void SetChild(uint32_t j, uint32_t block) {
    blk::Set32(d_, j == 0 ? blk::page::kLeftChild : blk::page::kEntries + 4 * size_t{j - 1}, block);
  }
  void SetEntry(uint32_t i, const uint8_t* key, uint64_t ref) {
    blk::Set64(d_, RefOffset(i), ref);
    if (g_->storedKeyLength != 0) std::memmove(Key(i), key, g_->storedKeyLength);
  }
  // Opens a gap at entry i (entries i.. move up one); children are not touched.
  void OpenGap(uint32_t i) {
    uint32_t n = Count();
    std::memmove(d_ + RefOffset(i + 1), d_ + RefOffset(i), 8 * size_t{n - i});
    if (g_->storedKeyLength != 0) std::memmove(Key(i + 1), Key(i), size_t{g_->storedKeyLength} * (n - i));
    SetCount(n + 1);
  }
  // Removes entry i; children are not touched.
  void CloseGap(uint32_t i) {
    uint32_t n = Count();
    std::memmove(d_ + RefOffset(i), d_ + RefOffset(i + 1), 8 * size_t{n - i - 1});
    if (g_->storedKeyLength != 0) std::memmove(Key(i), Key(i + 1), size_t{g_->storedKeyLength} * (n - i - 1));
    SetCount(n - 1);
  }
  // Child pointers j.. move up one (call after OpenGap, so Count() already counts the new entry).
  void OpenChildGap(uint32_t j) {
    for (uint32_t k = Count(); k > j; --k) SetChild(k, Child(k - 1));
  }
  // Child pointer j goes; later ones move down (call before CloseGap, with the old count).
  void CloseChildGap(uint32_t j) {
    for (uint32_t k = j; k < Count(); ++k) SetChild(k, Child(k + 1));
  }
};

}  // namespace ff
