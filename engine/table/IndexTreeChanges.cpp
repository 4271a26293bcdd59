// Changing an index's B-tree: inserting with splits on the way down, deleting with borrowing
// and merging on the way down (the rules are at the top of IndexTree.h).
#include <algorithm>
#include <cstring>

#include "engine/common/EngineMessages.h"
#include "engine/common/Exceptions.h"
#include "engine/table/IndexTree.h"

namespace ff {

using namespace blk;

// ---- inserting ----

void IndexTree::SplitChild(Transaction& tx, uint32_t parent, uint32_t pos, uint32_t child) {
  // Needs a full child and a parent with room, which Insert sees to. The middle entry rises into
  // the parent at pos and the upper half moves to a new page on the right. With Max 7, half is 3:
  // entries 0 to 2 stay, 3 rises and 4 to 6 move.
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
  // The middle entry now lies just past the child's count, so cutting the count must leave its
  // bytes alone.
  p.SetEntry(pos, c.Key(half), c.Ref(half));
  p.OpenChildGap(pos + 1);
  p.SetChild(pos + 1, sibling);
}

// Fast path for keys arriving in ascending order. Nothing is changed before the key is known to
// follow the tree's last entry and to fit, so on false Insert can start its normal descent.
bool IndexTree::AppendAtEnd(Transaction& tx, uint32_t root, const Target& t) {
  // The path of last children from the root; any full page on it means the descent would split.
  uint32_t node = root;
  uint32_t level = 0;  // the root's level is whatever it is
  while (true) {
    BlockRef r = ReadPage(&tx, node, level);
    ConstPage page(r.Data(), geometry_);
    if (page.Count() == page.Max() || page.Count() == 0) return false;
    if (page.Leaf()) {
      if (Compare(t, page, page.Count() - 1) <= 0) return false;
      break;
    }
    level = page.Level() - 1;
    node = page.Child(page.Count());
  }
  MutablePage leaf = ModifyPage(tx, node);
  const uint32_t pos = leaf.Count();
  leaf.OpenGap(pos);
  leaf.SetEntry(pos, t.key, t.ref);
  AddToKeyCount(tx, 1);
  return true;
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
  if (AppendAtEnd(tx, root, t)) return;
  uint32_t rootLevel, rootCount, rootMax;
  {
    BlockRef r = ReadPage(&tx, root);
    ConstPage page(r.Data(), geometry_);
    rootLevel = page.Level(), rootCount = page.Count(), rootMax = page.Max();
  }
  if (rootCount == rootMax) {
    if (rootLevel >= 255) RaiseEngineError(msg::kIndexCorrupt, {table_.Name(), index_});
    uint32_t newRoot = NewPage(tx, false, rootLevel + 1);
    // The new root starts with no entries and the old root as its only child; the split gives it
    // one entry and a second child.
    ModifyPage(tx, newRoot).SetChild(0, root);
    SplitChild(tx, newRoot, 0, root);
    SetRoot(tx, newRoot);
    root = newRoot;
  }
  // On each pass node has room for one more entry, because a full child is split before it is
  // entered, so no split has to travel back up.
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
      // The split put the child's middle entry at pos, so the half is chosen against it. If a full
      // child held 10 to 70 in tens and 45 comes in, 40 rises and the search goes right.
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
  // Folds the child at pos + 1 and the entry between the two into the child at pos. If this takes
  // the root's last entry, Delete replaces the root at the end.
  MutablePage p = ModifyPage(tx, parent);
  uint32_t left = p.Child(pos), right = p.Child(pos + 1);
  uint32_t level = p.Level() - 1;
  { BlockRef check = ReadPage(&tx, left, level); }
  BlockRef rightRef = ReadPage(&tx, right, level);
  ConstPage r(rightRef.Data(), geometry_);
  MutablePage l = ModifyPage(tx, left);
  // With Max 7, two pages of 3 and the separator just fit; 4 and 3 would not.
  if (l.Count() + r.Count() + 1 > l.Max()) RaiseEngineError(msg::kMergeNotHalfFull, {table_.Name(), left, right});
  uint32_t lc = l.Count();
  l.SetCount(lc + 1 + r.Count());
  l.SetEntry(lc, p.Key(pos), p.Ref(pos));
  for (uint32_t i = 0; i < r.Count(); ++i) l.SetEntry(lc + 1 + i, r.Key(i), r.Ref(i));
  if (!l.Leaf())
    for (uint32_t j = 0; j <= r.Count(); ++j) l.SetChild(lc + 1 + j, r.Child(j));
  // Lets go of the right page before it is freed; r must not be used after this.
  rightRef = BlockRef();
  p.CloseChildGap(pos + 1);
  p.CloseGap(pos);
  FreePage(tx, right);
}

// Rotates entries through the parent: the separator drops to the front of the child and the left
// page's last entry takes its place. In inner pages the left page's last child goes along, as its
// keys lie between those two entries.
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

// Gives the child at pos more than its minimum before Delete enters it, so a removal or merge
// below can't leave it short. Go on with the returned block: a merge into the left neighbour frees
// the child.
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
      // 7 and 3 entries move 2 and end at 5 each; 4 and 3 still move 1. The child is not above the
      // minimum and the neighbour is, so the unsigned difference can't wrap.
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
    if (spare(left))
      from = left, fromLeft = true;
    else if (spare(right))
      from = right;
    if (from == kNone) {
      // The entry itself comes down into the left page, where the next pass finds it again.
      Merge(tx, node, pos);
      node = left;
      continue;
    }
    uint32_t walk = from;
    uint32_t walkLevel = level;
    // Walks to the leaf with the nearest entry in key order: the last of the left subtree or the
    // first of the right.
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
    // The search goes on for the neighbour's old copy in the leaf. The target points into
    // replacement, so that must outlive the loop passes.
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
    // An empty leaf root means an empty index; an inner root emptied by a merge has one child
    // left, which becomes the root.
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
