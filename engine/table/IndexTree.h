// One index's B-tree inside a table file.
//
// Entries live in leaves and inner pages alike. Inserting descends from the root and splits every
// full page on the way down (a full root gets a new root above it), so a split always finds room
// in the parent: the middle entry moves up, the upper half moves to a new page of the same level.
// Deleting descends too and first gives every page it enters more than the minimum (m - 1) / 2
// entries, by moving entries from a sibling (half the difference, at least one) or by merging
// with it; so every page but the root keeps at least the minimum.
#pragma once

#include <cstdint>

#include "engine/table/IndexPage.h"
#include "engine/table/KeyComparer.h"
#include "engine/table/TableFile.h"

namespace ff {

class IndexTree {
 public:
  IndexTree(TableFile& table, int32_t index, const KeyComparer& comparer, const IndexGeometry& geometry,
            bool allowDuplicates);

  uint32_t Root(const Transaction* tx);
  // True when an entry with exactly this key (all fields) exists.
  bool Contains(const Transaction* tx, const uint8_t* key);
  void Insert(Transaction& tx, const uint8_t* key, uint64_t ref);
  void Delete(Transaction& tx, const uint8_t* key, uint64_t ref);

  bool Seek(const Transaction* tx, const uint8_t* key, int32_t fieldCount, int32_t partialLength, IndexPosition& out);
  bool SeekLast(const Transaction* tx, const uint8_t* key, int32_t fieldCount, int32_t partialLength,
                IndexPosition& out);
  // The entry at or after (key, ref) in full index order.
  bool SeekEntry(const Transaction* tx, const uint8_t* key, uint64_t ref, IndexPosition& out);
  bool First(const Transaction* tx, IndexPosition& out);
  bool Last(const Transaction* tx, IndexPosition& out);
  bool Next(const Transaction* tx, IndexPosition& position);
  bool Prior(const Transaction* tx, IndexPosition& position);

  // Reads a page of this index and checks its header; level 0 means "any level".
  BlockRef ReadPage(const Transaction* tx, uint32_t block, uint32_t expectedLevel = 0);

 private:
  struct Target {
    const uint8_t* key;
    uint64_t ref;
    int32_t fieldCount;
    int32_t partial;
    int tie;  // 0: order equal keys by reference number; -1/+1: before/after every equal key
  };
  struct Entry {
    uint8_t key[TffDataDictionary::kMaxKeyLength];
    uint64_t ref;
    uint8_t refBytes[8];
    const uint8_t* KeyPointer(bool refsOnly) const { return refsOnly ? refBytes : key; }
  };

  int Compare(const Target& t, const ConstPage& page, uint32_t i) const;
  // True when the key (all fields) sorts after the last key of the tree, or the tree is empty.
  bool AfterLast(const Transaction* tx, const uint8_t* key);
  // First entry i with entry >= t (strict: entry > t).
  uint32_t LowerBound(const Target& t, const ConstPage& page, bool strict) const;
  bool Search(const Transaction* tx, const Target& t, bool forward, bool strict, IndexPosition& out);
  bool Edge(const Transaction* tx, bool first, IndexPosition& out);
  void Fill(const ConstPage& page, uint32_t i, uint32_t block, IndexPosition& out) const;
  void CopyEntry(const ConstPage& page, uint32_t i, Entry& out) const;
  bool HintedStep(const Transaction* tx, IndexPosition& position, int direction);

  // A key after every key of the tree goes at the end of the last leaf, which is where the descent
  // would put it when no page on the way is full: that case is done here without searching any
  // page (records added in key order, as imports and new reference numbers are). False when it
  // does not apply, having changed nothing.
  bool AppendAtEnd(Transaction& tx, uint32_t root, const Target& t);
  MutablePage ModifyPage(Transaction& tx, uint32_t block);
  uint32_t NewPage(Transaction& tx, bool leaf, uint32_t level);
  void FreePage(Transaction& tx, uint32_t block);
  void SetRoot(Transaction& tx, uint32_t block);
  void AddToKeyCount(Transaction& tx, int32_t delta);
  void SplitChild(Transaction& tx, uint32_t parent, uint32_t pos, uint32_t child);
  void Merge(Transaction& tx, uint32_t parent, uint32_t pos);
  void MoveFromLeft(Transaction& tx, uint32_t parent, uint32_t pos, uint32_t count);
  void MoveFromRight(Transaction& tx, uint32_t parent, uint32_t pos, uint32_t count);
  // Makes child pos of parent hold more than the minimum; returns the child to descend into.
  uint32_t Strengthen(Transaction& tx, uint32_t parent, uint32_t pos);

  TableFile& table_;
  int32_t index_;
  const KeyComparer& comparer_;
  const IndexGeometry& geometry_;
  bool allowDuplicates_;
  bool refsOnly_;
};

}  // namespace ff
