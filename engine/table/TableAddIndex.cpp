// Adding an index to a table that already holds records.
#include <cstring>

#include "engine/common/EngineMessages.h"
#include "engine/common/Exceptions.h"
#include "engine/table/BinaryValueStream.h"
#include "engine/table/BlockFormat.h"
#include "engine/table/IndexTree.h"
#include "engine/table/TableFile.h"

namespace ff {

using namespace blk;

int32_t TableFile::AddIndex(Transaction& tx, const std::string& name, const std::string& description,
                            const std::vector<int32_t>& fields, bool allowDuplicates, bool ascending,
                            bool caseInsensitive, const std::function<void()>& pause) {
  CheckWritable();
  auto dictionary = std::make_unique<TffDataDictionary>(*dictionary_);
  dictionary->SetReadOnly(false);
  dictionary->AddIndex(name, description, 0, static_cast<int32_t>(fields.size()), fields, {}, allowDuplicates,
                       ascending, caseInsensitive);
  dictionary->CheckValid();
  BinaryValueWriter stream;
  dictionary->WriteToStream(stream);
  dictionary->SetReadOnly(true);
  const int32_t number = dictionary->IndexCount() - 1;
  const TffIndexDescriptor& index = dictionary->Index(number);

  // The old dictionary stream's blocks go back to the free list; the new one takes fresh blocks.
  uint32_t used = UsedBlocks(&tx);
  uint32_t block = Get32(ReadBlock(&tx, 0).Data(), hdr::kDictionaryBlock);
  for (uint32_t visited = 0; block != kNone; ++visited) {
    if (block == 0 || block >= used || visited >= used) RaiseEngineError(msg::kBadBlockNumber, {name_, block});
    uint32_t next = Get32(ReadBlock(&tx, block).Data(), stream::kNextStreamBlock);
    FreeBlock(tx, block);
    block = next;
  }
  WriteDictionaryStream(tx, stream.Bytes());
  uint8_t* h = ModifyBlock(tx, 0);
  Set32(h, hdr::kIndexCount, static_cast<uint32_t>(dictionary->IndexCount()));

  uint8_t* ix = ModifyBlock(tx, indexHeaderBlock_);
  Set16(ix, ixhdr::kKeyLengths + 2 * size_t(number), static_cast<uint16_t>(index.keyLength));
  ix[ixhdr::kFlags + size_t(number)] = allowDuplicates ? ixhdr::kAllowDuplicates : 0;
  Set32(ix, ixhdr::kKeyCounts + 4 * size_t(number), 0);
  Set32(ix, ixhdr::kRoots + 4 * size_t(number), kNone);
  Set32(ix, ixhdr::kPageCounts + 4 * size_t(number), 0);

  // Swap in the new structure; on any failure the old one comes back (the caller rolls tx back).
  std::unique_ptr<TffDataDictionary> oldDictionary = std::move(dictionary_);
  std::vector<KeyComparer> oldComparers = std::move(comparers_);
  std::vector<IndexGeometry> oldGeometries = std::move(geometries_);
  std::vector<std::unique_ptr<IndexTree>> oldTrees = std::move(trees_);
  auto restore = [&] {
    dictionary_ = std::move(oldDictionary);
    comparers_ = std::move(oldComparers);
    geometries_ = std::move(oldGeometries);
    trees_ = std::move(oldTrees);
  };
  try {
    dictionary_ = std::move(dictionary);
    comparers_.clear();
    geometries_.clear();
    trees_.clear();
    SetUpIndexes(indexHeaderBlock_);
    IndexPosition position;
    std::vector<uint8_t> record(recordLength_);
    IndexTree& tree = Tree(number);
    constexpr uint32_t kRecordsPerStep = 256;
    uint32_t step = 0;
    for (bool found = First(&tx, 0, position); found; found = Next(&tx, 0, position)) {
      // Between records no block is in use: a large table's index pages may go to the spill file,
      // and others may have the engine for a moment.
      if (++step % kRecordsPerStep == 0) {
        buffers_.SafePoint(tx);
        if (pause) pause();
      }
      ReadRecord(&tx, position.ref, record.data());
      BuildKey(number, record.data(), position.ref, keyScratch_.data());
      try {
        tree.Insert(tx, keyScratch_.data(), position.ref);
      } catch (const EffException& e) {
        // In a unique index the insertion itself meets an equal key. What it changed before goes
        // with the whole rebuild, so no separate search is needed first.
        if (!allowDuplicates && e.MessageNumber() == msg::kKeyFoundOnAdd) throw EffDatabaseError(res::kKeyViolation);
        throw;
      }
    }
  } catch (...) {
    restore();
    throw;
  }
  return number;
}

}  // namespace ff
