/*
 * Proves a table file consistent by giving each block one owner and cross-checking the structures
 * that describe the same records. Verify drives the checks and Claim notes each block's use in
 * uses_. The data-block pass records which slots are live, and the free-slot, auto-increment and
 * index checks then compare against that, so it has to run before them. Problems leave through
 * Fail as VerifyError, with engine errors from the table's own checks turned into the same type
 * where they are caught. The Print and Dump methods are separate: they need no earlier Verify and
 * write what the blocks say to a stream.
 */
#include "engine/table/TableVerifier.h"

#include <cstdio>
#include <cstring>

#include "engine/common/Exceptions.h"
#include "engine/table/FieldText.h"
#include "engine/table/IndexTree.h"

namespace ff {

using namespace blk;

namespace {

// Pads to eight digits, so 255 becomes 0x000000FF; with the terminator that takes 11 of the 16
// bytes.
std::string Hex(uint32_t v) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "0x%08X", v);
  return buffer;
}

}  // namespace

const char* TableVerifier::UseName(Use use) {
  switch (use) {
    case Use::kNone:
      return "unused";
    case Use::kHeader:
      return "file header";
    case Use::kIndexHeader:
      return "index header";
    case Use::kStream:
      return "dictionary stream";
    case Use::kData:
      return "data";
    case Use::kFree:
      return "free";
    case Use::kIndexPage:
      return "index page";
    case Use::kOther:
      return "other";
  }
  return "?";
}

// Does not return, so code after a failed check can rely on the condition having held.
void TableVerifier::Fail(const std::string& text) const { throw VerifyError(table_.Name() + ": " + text); }

// Records the owner of a block and refuses a second one. This is also what ends the walks over
// damaged links: a chain or tree that leads back to a visited block fails here instead of running
// forever. The range test comes first because the number is then used to index uses_.
void TableVerifier::Claim(uint32_t block, Use use, const char* what) {
  if (block == 0 || block >= used_)
    Fail(std::string(what) + " names block " + std::to_string(block) + ", outside the file's " + std::to_string(used_) +
         " blocks");
  if (uses_[block] != Use::kNone)
    Fail("block " + std::to_string(block) + " is used as " + UseName(uses_[block]) + " and again as " + what);
  uses_[block] = use;
}

void TableVerifier::Verify() {
  BlockRef header = table_.ReadBlock(nullptr, 0);
  const uint8_t* h = header.Data();
  used_ = Get32(h, hdr::kUsedBlocks);
  uses_.assign(used_, Use::kNone);
  uses_[0] = Use::kHeader;
  if (Get32(h, kSignature) != kHeaderSignature) Fail("block 0 is not a file header");
  header = BlockRef();
  // A block that carries another block's number was written to the wrong place or damaged. This is
  // settled for the whole file before any chain is followed.
  for (uint32_t block = 1; block < used_; ++block) {
    BlockRef ref = table_.ReadBlock(nullptr, block);
    if (Get32(ref.Data(), kThisBlock) != block)
      Fail("block " + std::to_string(block) + " carries the number " + std::to_string(Get32(ref.Data(), kThisBlock)));
  }
  Claim(table_.IndexHeaderBlock(), Use::kIndexHeader, "the index header");
  CheckStream();
  CheckFreeBlocks();
  // Fills liveSlots_ and liveCount_, which the next checks and CheckIndex read. Moving any of them
  // ahead of this call would compare against an empty map.
  CheckDataBlocks();
  CheckFreeSlots();
  CheckAutoInc();
  for (int32_t i = 0; i < table_.IndexCount(); ++i) CheckIndex(i);
  CheckBlobs();
  // Has to come last, when each structure has claimed its blocks. A block still unused is in no
  // chain, tree or free list, so its space would be lost.
  for (uint32_t block = 1; block < used_; ++block)
    if (uses_[block] == Use::kNone) Fail("block " + std::to_string(block) + " belongs to nothing");
}

// Reads block 0 anew on each call, so callers hold no reference to it. Only a size of 8 reads 64
// bits; any other size reads 32.
uint64_t TableVerifier::Header(size_t at, size_t size) {
  BlockRef header = table_.ReadBlock(nullptr, 0);
  return size == 8 ? Get64(header.Data(), at) : Get32(header.Data(), at);
}

void TableVerifier::CheckStream() {
  uint32_t block = uint32_t(Header(hdr::kDictionaryBlock));
  while (block != kNone) {
    Claim(block, Use::kStream, "the dictionary stream");
    BlockRef ref = table_.ReadBlock(nullptr, block);
    if (Get32(ref.Data(), kSignature) != kStreamSignature)
      Fail("block " + std::to_string(block) + " in the dictionary chain is not a stream block");
    block = Get32(ref.Data(), stream::kNextStreamBlock);
  }
}

// Follows the links and counts the blocks, since the chain and the header's count are stored apart
// and can disagree. An empty chain must go with a count of 0.
void TableVerifier::CheckFreeBlocks() {
  uint32_t block = uint32_t(Header(hdr::kFirstFreeBlock));
  uint32_t expected = uint32_t(Header(hdr::kAvailableBlocks));
  uint32_t count = 0;
  while (block != kNone) {
    Claim(block, Use::kFree, "the free-block chain");
    BlockRef ref = table_.ReadBlock(nullptr, block);
    if (Get32(ref.Data(), kSignature) != kFreeSignature)
      Fail("block " + std::to_string(block) + " in the free-block chain is not marked DEAD");
    ++count;
    block = Get32(ref.Data(), kNextBlock);
  }
  if (count != expected)
    Fail("the free-block chain holds " + std::to_string(count) + " blocks, the header says " +
         std::to_string(expected));
}

void TableVerifier::CheckDataBlocks() {
  uint32_t block = uint32_t(Header(hdr::kFirstDataBlock));
  uint32_t last = uint32_t(Header(hdr::kLastDataBlock));
  uint32_t records = uint32_t(Header(hdr::kRecordCount));
  uint32_t perBlock = table_.RecordsPerBlock();
  // One byte for each possible slot of every block in the file, found at block times slots per
  // block plus slot. With 20 slots per block, slot 4 of block 3 is entry 64. Blocks that hold no
  // data keep zeros.
  liveSlots_.assign(size_t(used_) * perBlock, 0);
  liveCount_ = 0;
  uint32_t previous = kNone;
  while (block != kNone) {
    Claim(block, Use::kData, "the data-block chain");
    BlockRef ref = table_.ReadBlock(nullptr, block);
    const uint8_t* d = ref.Data();
    // The engine's error is rethrown through Fail, so that callers of Verify see a single
    // exception type for a bad block.
    try {
      table_.CheckDataBlock(d, block);
    } catch (const EffException& e) {
      Fail(e.what());
    }
    // Starts out as kNone, so the first block must have no predecessor; after that each back link
    // must name the block just left.
    if (Get32(d, data::kPrevDataBlock) != previous)
      Fail("data block " + std::to_string(block) + " links back to " + std::to_string(Get32(d, data::kPrevDataBlock)) +
           " instead of " + std::to_string(previous));
    for (uint32_t i = 0; i < perBlock; ++i) {
      uint8_t flag = d[data::kFirstSlot + size_t(i) * table_.SlotLength()];
      if (flag == data::kSlotUsed) {
        liveSlots_[size_t(block) * perBlock + i] = 1;
        ++liveCount_;
      } else if (flag != data::kSlotFree) {
        Fail("data block " + std::to_string(block) + " slot " + std::to_string(i) + " has flag " +
             std::to_string(flag));
      }
    }
    previous = block;
    block = Get32(d, data::kNextDataBlock);
  }
  // In a table without data blocks the loop never runs and previous is still kNone, so the
  // header's last block must be kNone too.
  if (previous != last)
    Fail("the data-block chain ends at " + std::to_string(previous) + ", the header says " + std::to_string(last));
  if (liveCount_ != records)
    Fail("the data blocks hold " + std::to_string(liveCount_) + " records, the header says " + std::to_string(records));
}

// A counter below a stored value could hand out a number that is already taken. Null fields hold
// no value and are skipped, and a table without such fields returns before any record is read.
void TableVerifier::CheckAutoInc() {
  const TffDataDictionary& d = table_.Dictionary();
  std::vector<int32_t> fields;
  for (int32_t field = 0; field < d.FieldCount(); ++field)
    if (d.GetFieldType(field) == fftAutoInc) fields.push_back(field);
  if (fields.empty()) return;
  uint32_t counter = uint32_t(Header(hdr::kAutoInc));
  uint32_t perBlock = table_.RecordsPerBlock();
  for (size_t slot = 0; slot < liveSlots_.size(); ++slot) {
    if (!liveSlots_[slot]) continue;
    // Reverses the numbering of liveSlots_: with 20 slots per block, entry 64 is block 3, slot 4.
    // The added 1 below steps over the slot's flag byte to the record.
    uint32_t block = uint32_t(slot / perBlock);
    BlockRef ref = table_.ReadBlock(nullptr, block);
    const uint8_t* record = ref.Data() + data::kFirstSlot + (slot % perBlock) * table_.SlotLength() + 1;
    for (int32_t field : fields) {
      if (d.IsRecordFieldNull(field, record)) continue;
      uint32_t value = Get32(record, size_t(d.GetFieldOffset(field)));
      if (value > counter)
        Fail("field " + d.Field(field).name + " holds " + std::to_string(value) + ", above the auto-increment value " +
             std::to_string(counter));
    }
  }
}

// Checks the chain from both sides: each link must lead to a slot that is free, and the number of
// links must equal the free slots counted in the data blocks. The second part finds free slots
// that fell out of the chain and would never be reused.
void TableVerifier::CheckFreeSlots() {
  uint64_t ref = Header(hdr::kFirstDeletedRecord, 8);
  uint32_t expected = uint32_t(Header(hdr::kDeletedCount));
  uint32_t perBlock = table_.RecordsPerBlock();
  std::vector<uint8_t> seen(liveSlots_.size(), 0);
  uint64_t count = 0;
  uint64_t freeSlots = 0;
  for (size_t i = 0; i < uses_.size(); ++i)
    if (uses_[i] == Use::kData) freeSlots += perBlock;
  // Slots of all data blocks less the live ones: 3 blocks of 20 slots with 50 records leave 10
  // free.
  freeSlots -= liveCount_;
  // Compares the low 32 bits only, which matches the 64-bit all-ones end mark that AddDataBlock
  // writes.
  while (uint32_t(ref) != kNone) {
    try {
      // Ensures that the reference hits the start of a slot inside the file, so the slot number
      // computed below is exact and the lookups stay within their arrays.
      table_.CheckRef(nullptr, ref);
    } catch (const EffException& e) {
      Fail(std::string("free-slot chain: ") + e.what());
    }
    uint32_t block = uint32_t(ref >> table_.Log2BlockSize());
    uint32_t slot = uint32_t(((ref & (table_.BlockSize() - 1)) - data::kFirstSlot) / table_.SlotLength());
    // CheckRef accepts any block number in range, even one of an index page, so the block's use is
    // tested separately.
    if (uses_[block] != Use::kData)
      Fail("free-slot chain enters block " + std::to_string(block) + ", not a data block of the chain");
    size_t at = size_t(block) * perBlock + slot;
    if (liveSlots_[at]) Fail("free-slot chain holds record " + std::to_string(ref) + ", which is in use");
    // Free slots aren't claimed like blocks, so this map is what stops a chain that runs in a
    // circle.
    if (seen[at]) Fail("free-slot chain loops at " + std::to_string(ref));
    seen[at] = 1;
    ++count;
    BlockRef b = table_.ReadBlock(nullptr, block);
    ref = Get64(b.Data(), (ref & (table_.BlockSize() - 1)) + 1);
  }
  if (count != expected)
    Fail("the free-slot chain holds " + std::to_string(count) + " slots, the header says " + std::to_string(expected));
  if (count != freeSlots)
    Fail("the data blocks have " + std::to_string(freeSlots) + " free slots, the chain holds " + std::to_string(count));
}

// Takes the entries of one index in key order and tests each against the one before it and against
// its record. Equal keys pass only in an index that allows duplicates, and then only with rising
// reference numbers: 12388 followed by 12488 is in order, the reverse is not.
void TableVerifier::CheckEntry(int32_t index, const uint8_t* key, uint64_t ref) {
  const KeyComparer& comparer = table_.Comparer(index);
  std::string where = "index " + std::to_string(index) + " (" + table_.Dictionary().Index(index).name + ")";
  if (havePrevious_) {
    int c = comparer.Compare(previousKey_.data(), key);
    bool ordered = c < 0 || (c == 0 && table_.Dictionary().Index(index).allowDuplicates && previousRef_ < ref);
    if (!ordered) Fail(where + ": entry for record " + std::to_string(ref) + " is out of order");
  }
  std::memcpy(previousKey_.data(), key, size_t(comparer.KeyLength()));
  previousRef_ = ref;
  havePrevious_ = true;
  try {
    // Fails if the entry points at a free slot or at no slot at all.
    table_.ReadRecord(nullptr, ref, recordBuffer_.data());
  } catch (const EffException& e) {
    Fail(where + ": " + e.what());
  }
  table_.BuildKey(index, recordBuffer_.data(), ref, keyBuffer_.data());
  // Compares bytes rather than order, so a stored key that differs only in letter case is also
  // refused. ApplyModify keeps this true by moving an entry whenever its key bytes change.
  if (std::memcmp(keyBuffer_.data(), key, size_t(comparer.KeyLength())) != 0)
    Fail(where + ": the key stored for record " + std::to_string(ref) + " differs from the record's key");
}

// Visits a subtree in key order and passes each key to CheckEntry. Inner pages hold entries of
// their own, with one more child than keys: a page with 2 keys is walked as child 0, key 0, child
// 1, key 1, child 2. CheckIndex passes level 0 for the root; below it, each child is asked for at
// its parent's level less one, so a level 3 page must have level 2 children.
uint32_t TableVerifier::WalkPage(int32_t index, uint32_t block, uint32_t level, bool isRoot, uint64_t& entries,
                                 uint32_t& pages) {
  std::string where = "index " + std::to_string(index) + " page " + std::to_string(block);
  Claim(block, Use::kIndexPage, "an index page");
  ++pages;
  IndexTree& tree = table_.Tree(index);
  BlockRef ref;
  try {
    ref = tree.ReadPage(nullptr, block, level);
  } catch (const EffException& e) {
    Fail(e.what());
  }
  ConstPage page(ref.Data(), table_.Geometry(index));
  uint32_t count = page.Count();
  // An index without entries has no root page at all, so even a root must hold a key. The minimum
  // fill, in contrast, does not bind the root.
  if (count == 0) Fail(where + " is empty");
  if (!isRoot && count < page.MinKeys())
    Fail(where + " holds " + std::to_string(count) + " keys, fewer than the minimum " + std::to_string(page.MinKeys()));
  uint32_t pageLevel = page.Level();
  std::vector<uint32_t> children;
  if (!page.Leaf())
    for (uint32_t j = 0; j <= count; ++j) children.push_back(page.Child(j));
  std::vector<uint8_t> keys(size_t(count) * size_t(table_.Comparer(index).KeyLength()));
  std::vector<uint64_t> refs(count);
  for (uint32_t i = 0; i < count; ++i) {
    refs[i] = page.Ref(i);
    std::memcpy(keys.data() + size_t(i) * table_.Comparer(index).KeyLength(), page.Key(i),
                size_t(table_.Comparer(index).KeyLength()));
  }
  // Keys, references and children have been copied out, so the page can be let go before the
  // recursion. Otherwise each level of the walk would hold on to its page while the pages below it
  // and the records are read.
  ref = BlockRef();
  for (uint32_t i = 0; i <= count; ++i) {
    if (!children.empty()) WalkPage(index, children[i], pageLevel - 1, false, entries, pages);
    if (i < count) {
      CheckEntry(index, keys.data() + size_t(i) * table_.Comparer(index).KeyLength(), refs[i]);
      ++entries;
    }
  }
  return pageLevel;
}

// Walks one tree and compares what was found with the counts in the index header. Those are arrays
// of 4-byte values by index number, so index 2 has its root 8 bytes past kRoots.
void TableVerifier::CheckIndex(int32_t index) {
  BlockRef ix = table_.ReadBlock(nullptr, table_.IndexHeaderBlock());
  uint32_t root = Get32(ix.Data(), ixhdr::kRoots + 4 * size_t(index));
  uint32_t keyCount = Get32(ix.Data(), ixhdr::kKeyCounts + 4 * size_t(index));
  uint32_t pageCount = Get32(ix.Data(), ixhdr::kPageCounts + 4 * size_t(index));
  ix = BlockRef();
  previousKey_.assign(TffDataDictionary::kMaxKeyLength, 0);
  keyBuffer_.assign(TffDataDictionary::kMaxKeyLength, 0);
  recordBuffer_.assign(size_t(table_.Dictionary().GetRecordLength()), 0);
  // Without this reset the first entry would be compared with the last key of the index checked
  // before.
  havePrevious_ = false;
  uint64_t entries = 0;
  uint32_t pages = 0;
  // With no root nothing is counted, so the stored key and page counts must both be 0.
  if (root != kNone) WalkPage(index, root, 0, true, entries, pages);
  std::string where = "index " + std::to_string(index) + " (" + table_.Dictionary().Index(index).name + ")";
  if (entries != keyCount)
    Fail(where + " holds " + std::to_string(entries) + " keys, the index header says " + std::to_string(keyCount));
  if (pages != pageCount)
    Fail(where + " has " + std::to_string(pages) + " pages, the index header says " + std::to_string(pageCount));
  // Entries rise strictly by key and reference, and each key matches its record, so no record can
  // appear twice. An equal count therefore means that every live record is present exactly once.
  if (entries != liveCount_)
    Fail(where + " holds " + std::to_string(entries) + " keys for " + std::to_string(liveCount_) + " records");
}

// ---- descriptions ----

void TableVerifier::PrintHeader(std::ostream& out) {
  BlockRef header = table_.ReadBlock(nullptr, 0);
  const uint8_t* h = header.Data();
  auto line = [&](const char* name, uint64_t value) { out << name << ": " << value << "\n"; };
  // Block links are printed as signed numbers so that kNone shows as -1. The 64-bit free-slot head
  // gets the same treatment by hand further down.
  auto signed32 = [&](const char* name, size_t at) { out << name << ": " << int32_t(Get32(h, at)) << "\n"; };
  out << "signature: " << Hex(Get32(h, kSignature)) << "\n";
  line("version", Get32(h, hdr::kVersion));
  line("lsn", Get32(h, kLsn));
  line("block size", Get32(h, hdr::kBlockSize));
  line("encrypted", Get32(h, hdr::kEncrypted));
  line("used blocks", Get32(h, hdr::kUsedBlocks));
  line("free blocks", Get32(h, hdr::kAvailableBlocks));
  signed32("first free block", hdr::kFirstFreeBlock);
  line("record count", Get32(h, hdr::kRecordCount));
  line("deleted record count", Get32(h, hdr::kDeletedCount));
  out << "first deleted record: "
      << (uint32_t(Get64(h, hdr::kFirstDeletedRecord)) == kNone ? std::string("-1")
                                                                : std::to_string(Get64(h, hdr::kFirstDeletedRecord)))
      << "\n";
  line("record length", Get32(h, hdr::kRecordLength));
  line("slot length", Get32(h, hdr::kSlotLength));
  line("records per block", Get32(h, hdr::kRecordsPerBlock));
  signed32("first data block", hdr::kFirstDataBlock);
  signed32("last data block", hdr::kLastDataBlock);
  line("blob count", Get32(h, hdr::kBlobCount));
  line("auto-increment", Get32(h, hdr::kAutoInc));
  line("index count", Get32(h, hdr::kIndexCount));
  signed32("index header block", hdr::kIndexHeaderBlock);
  line("field count", Get32(h, hdr::kFieldCount));
  line("dictionary block", Get32(h, hdr::kDictionaryBlock));
}

void TableVerifier::PrintDictionary(std::ostream& out) {
  const TffDataDictionary& d = table_.Dictionary();
  out << "fields (record length " << d.GetRecordLength() << "):\n";
  for (int32_t i = 0; i < d.FieldCount(); ++i) {
    const auto& f = d.Field(i);
    out << "  " << i << " " << f.name << " " << FieldTypeName(f.type) << " units " << f.units << " decimals "
        << f.decimals << " offset " << f.offset << " length " << f.length << (f.required ? " required" : "") << "\n";
  }
  out << "indexes:\n";
  for (int32_t i = 0; i < d.IndexCount(); ++i) {
    const auto& x = d.Index(i);
    out << "  " << i << " " << x.name << " key length " << x.keyLength;
    if (x.fieldCount > 0) {
      out << " fields";
      for (int32_t field : x.fields) out << " " << d.Field(field).name;
    }
    out << (x.allowDuplicates ? "" : " unique") << (x.ascending ? "" : " desc") << (x.caseInsensitive ? " nocase" : "");
    out << " keys " << table_.IndexKeyCount(nullptr, i) << "\n";
  }
}

// Joins neighbouring blocks of the same kind into one line. Kinds are taken from the blocks' own
// signatures, not from uses_, so the map can be printed for a file that Verify rejects.
void TableVerifier::PrintBlockMap(std::ostream& out) {
  uint32_t used = table_.UsedBlocks(nullptr);
  auto kindOf = [&](uint32_t block) -> std::string {
    BlockRef ref = table_.ReadBlock(nullptr, block);
    const uint8_t* d = ref.Data();
    switch (Get32(d, kSignature)) {
      case kHeaderSignature:
        return "header";
      case kDataSignature:
        return "data";
      case kStreamSignature:
        return "stream";
      case kFreeSignature:
        return "free";
      case kIndexSignature:
        // The index header and the index pages share a signature; the block type byte tells them
        // apart.
        if (d[page::kBlockType] == 0) return "index header";
        return "index " + std::to_string(Get16(d, page::kIndexNumber)) + (d[page::kLeaf] ? " leaf" : " inner");
      default:
        return "unknown " + Hex(Get32(d, kSignature));
    }
  };
  out << "block map:\n";
  uint32_t start = 0;
  std::string current = kindOf(0);
  // Runs one step past the last block to write out the final run. With 4 blocks, a header and
  // three data blocks, step 4 finds start at 1 and prints 1-3 as data.
  for (uint32_t block = 1; block <= used; ++block) {
    std::string kind = block < used ? kindOf(block) : std::string();
    if (kind == current && block < used) continue;
    if (start + 1 == block)
      out << "  " << start << ": " << current << "\n";
    else
      out << "  " << start << "-" << block - 1 << ": " << current << "\n";
    start = block;
    current = kind;
  }
  out << "records: " << table_.RecordCount(nullptr) << "\n";
}

// Walks index 0, whose key is the reference number, so records come out in file order and not in
// the order they were added: a reused slot puts a new record among older ones.
void TableVerifier::DumpRecords(std::ostream& out) {
  const TffDataDictionary& d = table_.Dictionary();
  std::vector<uint8_t> record(size_t(d.GetRecordLength()));
  IndexPosition position;
  for (bool more = table_.First(nullptr, 0, position); more; more = table_.Next(nullptr, 0, position)) {
    table_.ReadRecord(nullptr, position.ref, record.data());
    out << position.ref;
    for (int32_t i = 0; i < d.FieldCount(); ++i)
      out << "\t" << d.Field(i).name << "="
          << (d.IsRecordFieldNull(i, record.data()) ? std::string("<null>") : FormatFieldText(d, i, record.data()));
    out << "\n";
  }
}

// Interprets nothing beyond the common block fields, so it works on a block of any kind.
void TableVerifier::DumpBlock(std::ostream& out, uint32_t block) {
  BlockRef ref = table_.ReadBlock(nullptr, block);
  const uint8_t* d = ref.Data();
  out << "block " << block << ": signature " << Hex(Get32(d, kSignature)) << " next " << int32_t(Get32(d, kNextBlock))
      << " this " << Get32(d, kThisBlock) << " lsn " << Get32(d, kLsn) << "\n";
  uint32_t size = table_.BlockSize();
  for (uint32_t row = 0; row < size; row += 16) {
    char line[128];
    int n = std::snprintf(line, sizeof line, "%06X ", row);
    std::string text;
    for (uint32_t i = 0; i < 16; ++i) {
      n += std::snprintf(line + n, sizeof line - size_t(n), " %02X", d[row + i]);
      // Printable ASCII is shown as it is and other bytes as a dot: 0x41 gives A, 0x0A gives a
      // dot.
      text += (d[row + i] >= 0x20 && d[row + i] < 0x7F) ? char(d[row + i]) : '.';
    }
    out << line << "  " << text << "\n";
  }
}

}  // namespace ff
