/*
 * Finds entries in one index's B-tree, steps between them, and keeps its pages and header
 * counters. A search starts at the root number in the index header and goes down one level at a
 * time through ReadPage, which checks each page, while LowerBound picks the slot. Inner pages hold
 * entries too, so the best match so far is copied into the IndexPosition and replaced when a lower
 * page has a nearer one. Next and Prior try the position's leaf hint first and fall back on a full
 * search.
 */
#include "engine/table/IndexTree.h"

#include <algorithm>
#include <cstring>

#include "engine/common/EngineMessages.h"
#include "engine/common/Exceptions.h"

namespace ff {

using namespace blk;

// The table, comparer and geometry are held by reference and must outlive the tree.
IndexTree::IndexTree(TableFile& table, int32_t index, const KeyComparer& comparer, const IndexGeometry& geometry,
                     bool allowDuplicates)
    : table_(table),
      index_(index),
      comparer_(comparer),
      geometry_(geometry),
      allowDuplicates_(allowDuplicates),
      refsOnly_(geometry.storedKeyLength == 0) {}

// ---- index header ----

uint32_t IndexTree::Root(const Transaction* tx) {
  // Each index has a 4-byte slot, so index 2 is 8 bytes past kRoots. The searches take kNone here
  // to mean an empty tree.
  BlockRef header = table_.ReadBlock(tx, table_.IndexHeaderBlock());
  return Get32(header.Data(), ixhdr::kRoots + 4 * size_t(index_));
}

void IndexTree::SetRoot(Transaction& tx, uint32_t block) {
  Set32(table_.ModifyBlock(tx, table_.IndexHeaderBlock()), ixhdr::kRoots + 4 * size_t(index_), block);
}

// A negative delta works through unsigned wraparound: -1 becomes 0xFFFFFFFF, and 5 plus that is 4.
void IndexTree::AddToKeyCount(Transaction& tx, int32_t delta) {
  uint8_t* header = table_.ModifyBlock(tx, table_.IndexHeaderBlock());
  size_t at = ixhdr::kKeyCounts + 4 * size_t(index_);
  Set32(header, at, Get32(header, at) + static_cast<uint32_t>(delta));
}

// ---- pages ----

BlockRef IndexTree::ReadPage(const Transaction* tx, uint32_t block, uint32_t expectedLevel) {
  BlockRef ref = table_.ReadBlock(tx, block);
  const uint8_t* d = ref.Data();
  // Whether this is an index page at all is settled first, with its own error, before the fields
  // that only such a page has are trusted.
  if (Get32(d, kSignature) != kIndexSignature || Get32(d, kThisBlock) != block || d[page::kBlockType] != 1)
    RaiseEngineError(msg::kNotIndexBlock, {table_.Name(), block});
  uint8_t leaf = d[page::kLeaf];
  uint32_t level = d[page::kNodeLevel];
  uint32_t max = Get32(d, page::kMaxKeys);
  // Leaves are level 1 and inner pages are higher. Entry offsets are computed from the page's own
  // maximum, so it must match the geometry. Checking the expected level makes each step go down by
  // exactly one, so a descent ends even if child pointers form a loop.
  if (leaf > 1 || level == 0 || (leaf == 1) != (level == 1) || Get16(d, page::kIndexNumber) != index_ ||
      Get16(d, page::kKeyLength) != geometry_.keyLength || d[page::kRefsOnly] != (refsOnly_ ? 1 : 0) ||
      max != (leaf ? geometry_.leafMax : geometry_.innerMax) || Get32(d, page::kKeyCount) > max ||
      (expectedLevel != 0 && level != expectedLevel))
    RaiseEngineError(msg::kBadIndexPage, {table_.Name(), block});
  return ref;
}

MutablePage IndexTree::ModifyPage(Transaction& tx, uint32_t block) {
  return MutablePage(table_.ModifyBlock(tx, block), geometry_);
}

// The header written here must satisfy ReadPage, so a leaf needs level 1. The page starts empty
// and unlinked: the caller sets its children and the pointer to it.
uint32_t IndexTree::NewPage(Transaction& tx, bool leaf, uint32_t level) {
  uint32_t block = table_.NewBlock(tx);
  uint8_t* d = table_.ModifyBlock(tx, block);
  Set32(d, kSignature, kIndexSignature);
  Set32(d, kNextBlock, kNone);
  Set32(d, kThisBlock, block);
  d[page::kBlockType] = 1;
  d[page::kLeaf] = leaf ? 1 : 0;
  d[page::kNodeLevel] = static_cast<uint8_t>(level);
  d[page::kRefsOnly] = refsOnly_ ? 1 : 0;
  Set16(d, page::kIndexNumber, static_cast<uint16_t>(index_));
  Set16(d, page::kKeyLength, geometry_.keyLength);
  Set32(d, page::kKeyCount, 0);
  Set32(d, page::kMaxKeys, leaf ? geometry_.leafMax : geometry_.innerMax);
  Set32(d, page::kLeftChild, kNone);
  uint8_t* header = table_.ModifyBlock(tx, table_.IndexHeaderBlock());
  size_t at = ixhdr::kPageCounts + 4 * size_t(index_);
  Set32(header, at, Get32(header, at) + 1);
  return block;
}

// Only releases the block and lowers the page count; a parent's pointer to it is left as it was.
void IndexTree::FreePage(Transaction& tx, uint32_t block) {
  table_.FreeBlock(tx, block);
  uint8_t* header = table_.ModifyBlock(tx, table_.IndexHeaderBlock());
  size_t at = ixhdr::kPageCounts + 4 * size_t(index_);
  Set32(header, at, Get32(header, at) - 1);
}

// ---- ordering ----

int IndexTree::Compare(const Target& t, const ConstPage& page, uint32_t i) const {
  // A nonzero tie answers for every equal key, placing the target before or after all of them.
  // Otherwise duplicates are ordered by reference: equal keys with target 7 against entry 9 give
  // -1. Without duplicates the key alone decides.
  int c = comparer_.Compare(t.key, page.Key(i), t.fieldCount, t.partial);
  if (c != 0) return c;
  if (t.tie != 0) return t.tie;
  if (!allowDuplicates_) return 0;
  uint64_t ref = page.Ref(i);
  return t.ref < ref ? -1 : (t.ref > ref ? 1 : 0);
}

// Returns Count() when no entry qualifies. With references 10, 20, 30 and target 20, the result is
// 1, or 2 when strict.
uint32_t IndexTree::LowerBound(const Target& t, const ConstPage& page, bool strict) const {
  uint32_t low = 0, high = page.Count();
  if (refsOnly_ && t.tie == 0) {
    // Index 0: the keys are the reference numbers themselves, compared as numbers, read in place.
    const uint64_t target = ReadReference(t.key);
    while (low < high) {
      uint32_t mid = low + (high - low) / 2;
      const uint64_t ref = page.Ref(mid);
      if (strict ? target < ref : target <= ref)
        high = mid;
      else
        low = mid + 1;
    }
    return low;
  }
  while (low < high) {
    uint32_t mid = low + (high - low) / 2;
    int c = Compare(t, page, mid);
    if (strict ? c < 0 : c <= 0)
      high = mid;
    else
      low = mid + 1;
  }
  return low;
}

void IndexTree::Fill(const ConstPage& page, uint32_t i, uint32_t block, IndexPosition& out) const {
  out.ref = page.Ref(i);
  if (refsOnly_)
    Set64(out.key.data(), 0, out.ref);
  else
    std::memcpy(out.key.data(), page.Key(i), geometry_.storedKeyLength);
  // Only leaf entries get a hint: the neighbours of an inner entry are in the subtrees below it,
  // not beside it in the page.
  out.leafHint = page.Leaf() ? block : kNone;
  out.slotHint = i;
}

// The reference is also kept as bytes, because KeyPointer hands those out as the key when the
// index stores none.
void IndexTree::CopyEntry(const ConstPage& page, uint32_t i, Entry& out) const {
  out.ref = page.Ref(i);
  Set64(out.refBytes, 0, out.ref);
  if (!refsOnly_) std::memcpy(out.key, page.Key(i), geometry_.storedKeyLength);
}

// ---- searching ----

// forward: the first entry after t (strict) or at or after it; otherwise the last entry before
// t (strict) or at or before it.
bool IndexTree::Search(const Transaction* tx, const Target& t, bool forward, bool strict, IndexPosition& out) {
  uint32_t node = Root(tx);
  bool found = false;
  uint32_t level = 0;
  while (node != kNone) {
    BlockRef ref = ReadPage(tx, node, level);
    ConstPage page(ref.Data(), geometry_);
    // Going backward takes the entry left of the bound, so strictness flips. For 10, 20, 30 and
    // target 20, strict backward finds bound 1 and so entry 0, which is 10.
    uint32_t pos = LowerBound(t, page, forward ? strict : !strict);
    if (forward ? pos < page.Count() : pos > 0) {
      Fill(page, forward ? pos : pos - 1, node, out);
      found = true;
    }
    if (page.Leaf()) break;
    level = page.Level() - 1;
    // This child lies between entries pos - 1 and pos, so a match in it is nearer than the one
    // just stored. Seeking 30 with 20 and 40 here stores 40, then a leaf with 25 and 35 replaces
    // it with 35.
    node = page.Child(pos);
  }
  return found;
}

bool IndexTree::Contains(const Transaction* tx, const uint8_t* key) {
  // A key after the last one is not there: records added in key order never search.
  if (AfterLast(tx, key)) return false;
  IndexPosition position;
  // Tie -1 lands on the first entry at or after the key, so one comparison then tells whether the
  // key exists.
  if (!Search(tx, Target{key, 0, 0, 0, -1}, true, false, position)) return false;
  return comparer_.Compare(key, position.key.data()) == 0;
}

bool IndexTree::AfterLast(const Transaction* tx, const uint8_t* key) {
  uint32_t node = Root(tx);
  if (node == kNone) return true;
  uint32_t level = 0;
  while (true) {
    BlockRef r = ReadPage(tx, node, level);
    ConstPage page(r.Data(), geometry_);
    // An empty page has no last key to compare, so the answer is false and Contains does its full
    // search.
    if (page.Count() == 0) return false;
    if (page.Leaf()) return comparer_.Compare(key, page.Key(page.Count() - 1)) > 0;
    level = page.Level() - 1;
    node = page.Child(page.Count());
  }
}

bool IndexTree::Seek(const Transaction* tx, const uint8_t* key, int32_t fieldCount, int32_t partialLength,
                     IndexPosition& out) {
  return Search(tx, Target{key, 0, fieldCount, partialLength, -1}, true, false, out);
}

// Tie +1 puts the target after all matching entries, so the backward search gives the last match,
// or the last entry before the key if none matches.
bool IndexTree::SeekLast(const Transaction* tx, const uint8_t* key, int32_t fieldCount, int32_t partialLength,
                         IndexPosition& out) {
  return Search(tx, Target{key, 0, fieldCount, partialLength, 1}, false, false, out);
}

bool IndexTree::SeekEntry(const Transaction* tx, const uint8_t* key, uint64_t ref, IndexPosition& out) {
  return Search(tx, Target{key, ref, 0, 0, 0}, true, false, out);
}

// Follows the outermost children down to a leaf, since an inner page has a child outside its first
// and last entries.
bool IndexTree::Edge(const Transaction* tx, bool first, IndexPosition& out) {
  uint32_t node = Root(tx);
  uint32_t level = 0;
  while (node != kNone) {
    BlockRef ref = ReadPage(tx, node, level);
    ConstPage page(ref.Data(), geometry_);
    if (page.Leaf()) {
      if (page.Count() == 0) return false;
      Fill(page, first ? 0 : page.Count() - 1, node, out);
      return true;
    }
    level = page.Level() - 1;
    node = page.Child(first ? 0 : page.Count());
  }
  return false;
}

bool IndexTree::First(const Transaction* tx, IndexPosition& out) { return Edge(tx, true, out); }

bool IndexTree::Last(const Transaction* tx, IndexPosition& out) { return Edge(tx, false, out); }

bool IndexTree::HintedStep(const Transaction* tx, IndexPosition& position, int direction) {
  if (position.leafHint == kNone) return false;
  uint32_t block = position.leafHint;
  // The remembered block number may lie beyond the blocks in use, so it is tested before the read.
  if (block >= table_.UsedBlocks(tx)) return false;
  BlockRef ref = table_.ReadBlock(tx, block);
  const uint8_t* d = ref.Data();
  // The hint is only a guess: use it when the page is still a leaf of this index holding the
  // position's entry, whose neighbour in that leaf is then its neighbour in the whole index.
  if (Get32(d, kSignature) != kIndexSignature || Get32(d, kThisBlock) != block || d[page::kBlockType] != 1 ||
      d[page::kLeaf] != 1 || Get16(d, page::kIndexNumber) != index_ || Get32(d, page::kMaxKeys) != geometry_.leafMax)
    return false;
  ConstPage page(d, geometry_);
  uint32_t slot = position.slotHint;
  if (slot >= page.Count() || page.Ref(slot) != position.ref) return false;
  if (!refsOnly_ && std::memcmp(page.Key(slot), position.key.data(), geometry_.storedKeyLength) != 0) return false;
  // Signed 64-bit, so stepping back from slot 0 gives -1 instead of wrapping. A neighbour outside
  // the leaf is left to the full search.
  int64_t next = int64_t{slot} + direction;
  if (next < 0 || next >= int64_t{page.Count()}) return false;
  // A damaged leaf could hold its entries out of order; a walk must still always move on.
  if (Compare(Target{position.key.data(), position.ref, 0, 0, 0}, page, uint32_t(next)) != -direction) return false;
  Fill(page, static_cast<uint32_t>(next), block, position);
  return true;
}

// The search fills the position as it descends, so it works from a copy of where it started.
bool IndexTree::Next(const Transaction* tx, IndexPosition& position) {
  if (HintedStep(tx, position, 1)) return true;
  IndexPosition from = position;
  // Searches by key and reference, so the walk goes on even if the starting entry has since been
  // deleted. At the end it returns false and leaves the position unchanged.
  return Search(tx, Target{from.key.data(), from.ref, 0, 0, 0}, true, true, position);
}

bool IndexTree::Prior(const Transaction* tx, IndexPosition& position) {
  if (HintedStep(tx, position, -1)) return true;
  IndexPosition from = position;
  // Strict and backward: the last entry before the starting one, so from 20 in 10, 20, 30 it moves
  // to 10.
  return Search(tx, Target{from.key.data(), from.ref, 0, 0, 0}, false, true, position);
}

}  // namespace ff
