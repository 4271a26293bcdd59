#include "engine/table/IndexTree.h"

#include <algorithm>
#include <cstring>

#include "engine/common/EngineMessages.h"
#include "engine/common/Exceptions.h"

namespace ff {

using namespace blk;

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
  BlockRef header = table_.ReadBlock(tx, table_.IndexHeaderBlock());
  return Get32(header.Data(), ixhdr::kRoots + 4 * size_t(index_));
}

void IndexTree::SetRoot(Transaction& tx, uint32_t block) {
  Set32(table_.ModifyBlock(tx, table_.IndexHeaderBlock()), ixhdr::kRoots + 4 * size_t(index_), block);
}

void IndexTree::AddToKeyCount(Transaction& tx, int32_t delta) {
  uint8_t* header = table_.ModifyBlock(tx, table_.IndexHeaderBlock());
  size_t at = ixhdr::kKeyCounts + 4 * size_t(index_);
  Set32(header, at, Get32(header, at) + static_cast<uint32_t>(delta));
}

// ---- pages ----

BlockRef IndexTree::ReadPage(const Transaction* tx, uint32_t block, uint32_t expectedLevel) {
  BlockRef ref = table_.ReadBlock(tx, block);
  const uint8_t* d = ref.Data();
  if (Get32(d, kSignature) != kIndexSignature || Get32(d, kThisBlock) != block || d[page::kBlockType] != 1)
    RaiseEngineError(msg::kNotIndexBlock, {table_.Name(), block});
  uint8_t leaf = d[page::kLeaf];
  uint32_t level = d[page::kNodeLevel];
  uint32_t max = Get32(d, page::kMaxKeys);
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

void IndexTree::FreePage(Transaction& tx, uint32_t block) {
  table_.FreeBlock(tx, block);
  uint8_t* header = table_.ModifyBlock(tx, table_.IndexHeaderBlock());
  size_t at = ixhdr::kPageCounts + 4 * size_t(index_);
  Set32(header, at, Get32(header, at) - 1);
}

// ---- ordering ----

int IndexTree::Compare(const Target& t, const ConstPage& page, uint32_t i) const {
  int c = comparer_.Compare(t.key, page.Key(i), t.fieldCount, t.partial);
  if (c != 0) return c;
  if (t.tie != 0) return t.tie;
  if (!allowDuplicates_) return 0;
  uint64_t ref = page.Ref(i);
  return t.ref < ref ? -1 : (t.ref > ref ? 1 : 0);
}

uint32_t IndexTree::LowerBound(const Target& t, const ConstPage& page, bool strict) const {
  uint32_t low = 0, high = page.Count();
  while (low < high) {
    uint32_t mid = low + (high - low) / 2;
    int c = Compare(t, page, mid);
    if (strict ? c < 0 : c <= 0) high = mid;
    else low = mid + 1;
  }
  return low;
}

void IndexTree::Fill(const ConstPage& page, uint32_t i, uint32_t block, IndexPosition& out) const {
  out.ref = page.Ref(i);
  if (refsOnly_) Set64(out.key.data(), 0, out.ref);
  else std::memcpy(out.key.data(), page.Key(i), geometry_.storedKeyLength);
  out.leafHint = page.Leaf() ? block : kNone;
  out.slotHint = i;
}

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
    uint32_t pos = LowerBound(t, page, forward ? strict : !strict);
    if (forward ? pos < page.Count() : pos > 0) {
      Fill(page, forward ? pos : pos - 1, node, out);
      found = true;
    }
    if (page.Leaf()) break;
    level = page.Level() - 1;
    node = page.Child(pos);
  }
  return found;
}

bool IndexTree::Contains(const Transaction* tx, const uint8_t* key) {
  IndexPosition position;
  if (!Search(tx, Target{key, 0, 0, 0, -1}, true, false, position)) return false;
  return comparer_.Compare(key, position.key.data()) == 0;
}

bool IndexTree::Seek(const Transaction* tx, const uint8_t* key, int32_t fieldCount, int32_t partialLength,
                     IndexPosition& out) {
  return Search(tx, Target{key, 0, fieldCount, partialLength, -1}, true, false, out);
}

bool IndexTree::SeekLast(const Transaction* tx, const uint8_t* key, int32_t fieldCount, int32_t partialLength,
                         IndexPosition& out) {
  return Search(tx, Target{key, 0, fieldCount, partialLength, 1}, false, false, out);
}

bool IndexTree::SeekEntry(const Transaction* tx, const uint8_t* key, uint64_t ref, IndexPosition& out) {
  return Search(tx, Target{key, ref, 0, 0, 0}, true, false, out);
}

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
  return Search(tx, Target{from.key.data(), from.ref, 0, 0, 0}, true, true, position);
}

bool IndexTree::Prior(const Transaction* tx, IndexPosition& position) {
  if (HintedStep(tx, position, -1)) return true;
  IndexPosition from = position;
  return Search(tx, Target{from.key.data(), from.ref, 0, 0, 0}, false, true, position);
}

// ---- inserting ----

void IndexTree::SplitChild(Transaction& tx, uint32_t parent, uint32_t pos, uint32_t child) {
  MutablePage c = ModifyPage(tx, child);
  uint32_t half = (c.Max() - 1) / 2;
  uint32_t sibling = NewPage(tx, c.Leaf(), c.Level());
  MutablePage n = ModifyPage(tx, sibling);
  n.SetCount(half);
  for (uint32_t i = 0; i < half; ++i) n.SetEntry(i, c.Key(half + 1 + i), c.Ref(half + 1 + i));
  if (!c.Leaf())
    for (uint32_t j = 0; j <= half; ++j) n.SetChild(j, c.Child(half + 1 + j));
  c.SetCount(half);
  MutablePage p = ModifyPage(tx, parent);
  p.OpenGap(pos);
  p.SetEntry(pos, c.Key(half), c.Ref(half));
  p.OpenChildGap(pos + 1);
  p.SetChild(pos + 1, sibling);
}

void IndexTree::Insert(Transaction& tx, const uint8_t* key, uint64_t ref) {
  Target t{key, ref, 0, 0, 0};
  uint32_t root = Root(&tx);
  if (root == kNone) {
    uint32_t block = NewPage(tx, true, 1);
    MutablePage p = ModifyPage(tx, block);
    p.OpenGap(0);
    p.SetEntry(0, key, ref);
    SetRoot(tx, block);
    AddToKeyCount(tx, 1);
    return;
  }
  uint32_t rootLevel, rootCount, rootMax;
  {
    BlockRef r = ReadPage(&tx, root);
    ConstPage page(r.Data(), geometry_);
    rootLevel = page.Level(), rootCount = page.Count(), rootMax = page.Max();
  }
  if (rootCount == rootMax) {
    if (rootLevel >= 255) RaiseEngineError(msg::kIndexCorrupt, {table_.Name(), index_});
    uint32_t newRoot = NewPage(tx, false, rootLevel + 1);
    ModifyPage(tx, newRoot).SetChild(0, root);
    SplitChild(tx, newRoot, 0, root);
    SetRoot(tx, newRoot);
    root = newRoot;
  }
  uint32_t node = root;
  while (true) {
    uint32_t pos, child, level;
    {
      BlockRef r = ReadPage(&tx, node);
      ConstPage page(r.Data(), geometry_);
      pos = LowerBound(t, page, false);
      if (pos < page.Count() && Compare(t, page, pos) == 0) RaiseEngineError(msg::kKeyFoundOnAdd);
      if (page.Leaf()) break;
      child = page.Child(pos);
      level = page.Level() - 1;
    }
    bool full;
    {
      BlockRef r = ReadPage(&tx, child, level);
      ConstPage page(r.Data(), geometry_);
      full = page.Count() == page.Max();
    }
    if (full) {
      SplitChild(tx, node, pos, child);
      BlockRef r = ReadPage(&tx, node);
      ConstPage page(r.Data(), geometry_);
      int c = Compare(t, page, pos);
      if (c == 0) RaiseEngineError(msg::kKeyFoundOnAdd);
      child = page.Child(c > 0 ? pos + 1 : pos);
    }
    node = child;
  }
  MutablePage leaf = ModifyPage(tx, node);
  uint32_t pos = LowerBound(t, ConstPage(leaf.Data(), geometry_), false);
  leaf.OpenGap(pos);
  leaf.SetEntry(pos, key, ref);
  AddToKeyCount(tx, 1);
}

// ---- deleting ----

void IndexTree::Merge(Transaction& tx, uint32_t parent, uint32_t pos) {
  MutablePage p = ModifyPage(tx, parent);
  uint32_t left = p.Child(pos), right = p.Child(pos + 1);
  uint32_t level = p.Level() - 1;
  { BlockRef check = ReadPage(&tx, left, level); }
  BlockRef rightRef = ReadPage(&tx, right, level);
  ConstPage r(rightRef.Data(), geometry_);
  MutablePage l = ModifyPage(tx, left);
  if (l.Count() + r.Count() + 1 > l.Max()) RaiseEngineError(msg::kMergeNotHalfFull, {table_.Name(), left, right});
  uint32_t lc = l.Count();
  l.SetCount(lc + 1 + r.Count());
  l.SetEntry(lc, p.Key(pos), p.Ref(pos));
  for (uint32_t i = 0; i < r.Count(); ++i) l.SetEntry(lc + 1 + i, r.Key(i), r.Ref(i));
  if (!l.Leaf())
    for (uint32_t j = 0; j <= r.Count(); ++j) l.SetChild(lc + 1 + j, r.Child(j));
  rightRef = BlockRef();
  p.CloseChildGap(pos + 1);
  p.CloseGap(pos);
  FreePage(tx, right);
}

void IndexTree::MoveFromLeft(Transaction& tx, uint32_t parent, uint32_t pos, uint32_t count) {
  MutablePage p = ModifyPage(tx, parent);
  MutablePage l = ModifyPage(tx, p.Child(pos - 1));
  MutablePage c = ModifyPage(tx, p.Child(pos));
  for (uint32_t n = 0; n < count; ++n) {
    c.OpenGap(0);
    c.SetEntry(0, p.Key(pos - 1), p.Ref(pos - 1));
    if (!c.Leaf()) {
      c.OpenChildGap(0);
      c.SetChild(0, l.Child(l.Count()));
    }
    uint32_t last = l.Count() - 1;
    p.SetEntry(pos - 1, l.Key(last), l.Ref(last));
    l.SetCount(last);
  }
}

void IndexTree::MoveFromRight(Transaction& tx, uint32_t parent, uint32_t pos, uint32_t count) {
  MutablePage p = ModifyPage(tx, parent);
  MutablePage c = ModifyPage(tx, p.Child(pos));
  MutablePage r = ModifyPage(tx, p.Child(pos + 1));
  for (uint32_t n = 0; n < count; ++n) {
    uint32_t end = c.Count();
    c.OpenGap(end);
    c.SetEntry(end, p.Key(pos), p.Ref(pos));
    if (!c.Leaf()) c.SetChild(end + 1, r.Child(0));
    p.SetEntry(pos, r.Key(0), r.Ref(0));
    if (!r.Leaf()) r.CloseChildGap(0);
    r.CloseGap(0);
  }
}

uint32_t IndexTree::Strengthen(Transaction& tx, uint32_t parent, uint32_t pos) {
  uint32_t count, level, child, left = kNone, right = kNone;
  {
    BlockRef r = ReadPage(&tx, parent);
    ConstPage page(r.Data(), geometry_);
    count = page.Count();
    level = page.Level() - 1;
    child = page.Child(pos);
    if (pos > 0) left = page.Child(pos - 1);
    if (pos < count) right = page.Child(pos + 1);
  }
  auto countOf = [&](uint32_t block, uint32_t& min) {
    BlockRef r = ReadPage(&tx, block, level);
    ConstPage page(r.Data(), geometry_);
    min = page.MinKeys();
    return page.Count();
  };
  uint32_t min;
  uint32_t childCount = countOf(child, min);
  if (childCount > min) return child;
  if (left != kNone) {
    uint32_t leftCount = countOf(left, min);
    if (leftCount > min) {
      MoveFromLeft(tx, parent, pos, std::max<uint32_t>(1, (leftCount - childCount) / 2));
      return child;
    }
  }
  if (right != kNone) {
    uint32_t rightCount = countOf(right, min);
    if (rightCount > min) {
      MoveFromRight(tx, parent, pos, std::max<uint32_t>(1, (rightCount - childCount) / 2));
      return child;
    }
  }
  if (left != kNone) {
    Merge(tx, parent, pos - 1);
    return left;
  }
  if (right == kNone) RaiseEngineError(msg::kIndexCorrupt, {table_.Name(), index_});
  Merge(tx, parent, pos);
  return child;
}

void IndexTree::Delete(Transaction& tx, const uint8_t* key, uint64_t ref) {
  Target t{key, ref, 0, 0, 0};
  uint32_t root = Root(&tx);
  if (root == kNone) RaiseEngineError(msg::kKeyNotFoundOnDelete);
  Entry replacement;
  uint32_t node = root;
  while (true) {
    uint32_t pos, level, left, right;
    bool equal;
    {
      BlockRef r = ReadPage(&tx, node);
      ConstPage page(r.Data(), geometry_);
      pos = LowerBound(t, page, false);
      equal = pos < page.Count() && Compare(t, page, pos) == 0;
      if (page.Leaf()) {
        if (!equal) RaiseEngineError(msg::kKeyNotFoundOnDelete);
        break;
      }
      level = page.Level() - 1;
      left = page.Child(pos);
      right = pos < page.Count() ? page.Child(pos + 1) : kNone;
    }
    if (!equal) {
      node = Strengthen(tx, node, pos);
      continue;
    }
    // The entry sits in an inner page: replace it by its neighbour from a child that can spare
    // one, then delete that neighbour below; or merge the two children around it.
    auto spare = [&](uint32_t block) {
      BlockRef r = ReadPage(&tx, block, level);
      ConstPage page(r.Data(), geometry_);
      return page.Count() > page.MinKeys();
    };
    uint32_t from = kNone;
    bool fromLeft = false;
    if (spare(left)) from = left, fromLeft = true;
    else if (spare(right)) from = right;
    if (from == kNone) {
      Merge(tx, node, pos);
      node = left;
      continue;
    }
    uint32_t walk = from;
    uint32_t walkLevel = level;
    while (true) {
      BlockRef r = ReadPage(&tx, walk, walkLevel);
      ConstPage page(r.Data(), geometry_);
      --walkLevel;
      if (page.Leaf()) {
        if (page.Count() == 0) RaiseEngineError(msg::kBadIndexPage, {table_.Name(), walk});
        CopyEntry(page, fromLeft ? page.Count() - 1 : 0, replacement);
        break;
      }
      walk = page.Child(fromLeft ? page.Count() : 0);
    }
    ModifyPage(tx, node).SetEntry(pos, replacement.KeyPointer(refsOnly_), replacement.ref);
    t = Target{replacement.KeyPointer(refsOnly_), replacement.ref, 0, 0, 0};
    node = from;
  }
  MutablePage leaf = ModifyPage(tx, node);
  leaf.CloseGap(LowerBound(t, ConstPage(leaf.Data(), geometry_), false));
  uint32_t newRoot = kNone;
  bool shrink = false;
  {
    BlockRef r = ReadPage(&tx, root);
    ConstPage page(r.Data(), geometry_);
    if (page.Count() == 0) {
      shrink = true;
      newRoot = page.Leaf() ? kNone : page.Child(0);
    }
  }
  if (shrink) {
    FreePage(tx, root);
    SetRoot(tx, newRoot);
  }
  AddToKeyCount(tx, -1);
}

}  // namespace ff
