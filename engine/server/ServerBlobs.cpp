// The engine's BLOB calls.
#include "engine/common/EngineMessages.h"
#include "engine/common/Exceptions.h"
#include "engine/common/ResultTranslation.h"
#include "engine/server/ServerChange.h"
#include "engine/server/SrResultCursor.h"
#include "engine/table/BlobStore.h"

namespace ff {

// Finds the table file that holds a cursor's BLOBs. A table cursor has its own; a result cursor
// names a base table, which is opened in the cursor's database. Any other kind of cursor makes the
// reference cast throw std::bad_cast.
TableFile& TffServerEngine::BlobTableLocked(TffSrBaseCursor& cursor) {
  if (auto* table = dynamic_cast<TffSrCursor*>(&cursor)) return table->File();
  auto& result = dynamic_cast<TffSrResultCursor&>(cursor);
  return *OpenTableLocked(DatabaseLocked(cursor.Database()), result.BaseTableName())->file;
}

// For changes that may fail after writing has begun: RunChange undoes them when change throws. A
// result code that change returns is passed on but undoes nothing, so a refusal that must roll
// back has to be thrown.
template <typename Change>
TffResult TffServerEngine::ChangeBlob(TffCursorID cursorID, Change&& change) {
  return GuardedCall([&] {
    std::lock_guard guard(lock_);
    TffSrCursor& cursor = TableCursorLocked(cursorID);
    CheckWritable(cursor, false);
    TffResult result = res::kOk;
    RunChange(DatabaseLocked(cursor.Database()), [&](Transaction& tx) { result = change(cursor.File().Blobs(), tx); });
    return result;
  });
}

// For changes whose refusals can all be raised before the first write. check gets a read-only
// transaction and must raise them all: inside an explicit transaction, an exception from apply
// marks the whole transaction corrupted.
template <typename Check, typename Apply>
TffResult TffServerEngine::ChangeBlobChecked(TffCursorID cursorID, Check&& check, Apply&& apply) {
  return GuardedCall([&] {
    std::lock_guard guard(lock_);
    TffSrCursor& cursor = TableCursorLocked(cursorID);
    CheckWritable(cursor, false);
    BlobStore& blobs = cursor.File().Blobs();
    RunCheckedChange(
        DatabaseLocked(cursor.Database()), [&](const Transaction& tx) { check(blobs, tx); },
        [&](Transaction& tx) { apply(blobs, tx); });
    return res::kOk;
  });
}

TffResult TffServerEngine::BLOBCreate(TffCursorID cursorID, uint64_t& blobNr) {
  return ChangeBlobChecked(
      cursorID, [](BlobStore& blobs, const Transaction&) { blobs.CheckCreate(); },
      [&](BlobStore& blobs, Transaction& tx) { blobNr = blobs.Create(tx); });
}

// The check gets the same BLOB number, offset and length as the write, so a bad range is refused
// before any block changes.
TffResult TffServerEngine::BLOBWrite(TffCursorID cursorID, uint64_t blobNr, uint32_t offset, uint32_t length,
                                     const uint8_t* data) {
  return ChangeBlobChecked(
      cursorID, [&](BlobStore& blobs, const Transaction& tx) { blobs.CheckWrite(tx, blobNr, offset, length); },
      [&](BlobStore& blobs, Transaction& tx) { blobs.Write(tx, blobNr, offset, length, data); });
}

// Has no separate check step, so it takes the path where a throw partway is undone.
TffResult TffServerEngine::BLOBTruncate(TffCursorID cursorID, uint64_t blobNr, uint32_t length) {
  return ChangeBlob(cursorID, [&](BlobStore& blobs, Transaction& tx) {
    blobs.Truncate(tx, blobNr, length);
    return res::kOk;
  });
}

TffResult TffServerEngine::BLOBDelete(TffCursorID cursorID, uint64_t blobNr) {
  return ChangeBlob(cursorID, [&](BlobStore& blobs, Transaction& tx) {
    blobs.Delete(tx, blobNr);
    return res::kOk;
  });
}

// In read-only mode nothing is deleted; the length is fetched just for its result code and then
// dropped. Otherwise an empty BLOB is deleted and kBlobModified tells the caller so. That code is
// returned, not thrown, so the deletion is kept. A BLOB of length 12 is left alone and gives kOk.
TffResult TffServerEngine::BLOBFree(TffCursorID cursorID, uint64_t blobNr, bool readOnly) {
  if (readOnly) {
    uint32_t length = 0;
    return BLOBGetLength(cursorID, blobNr, length);
  }
  return ChangeBlob(cursorID, [&](BlobStore& blobs, Transaction& tx) {
    if (blobs.Length(&tx, blobNr) != 0) return res::kOk;
    blobs.Delete(tx, blobNr);
    return res::kBlobModified;
  });
}

// Accepts result cursors as well as table cursors, unlike the changing calls, which require a
// table cursor. bytesRead is set only when the read does not throw.
TffResult TffServerEngine::BLOBRead(TffCursorID cursorID, uint64_t blobNr, uint32_t offset, uint32_t length,
                                    uint8_t* data, uint32_t& bytesRead) {
  return GuardedCall([&] {
    std::lock_guard guard(lock_);
    TffSrBaseCursor& cursor = CursorLocked(cursorID);
    bytesRead = BlobTableLocked(cursor).Blobs().Read(ReadTransaction(cursor), blobNr, offset, length, data);
    return res::kOk;
  });
}

// Reads through the cursor's read transaction, as BLOBRead does, so both work from the same view
// of the BLOB.
TffResult TffServerEngine::BLOBGetLength(TffCursorID cursorID, uint64_t blobNr, uint32_t& length) {
  return GuardedCall([&] {
    std::lock_guard guard(lock_);
    TffSrBaseCursor& cursor = CursorLocked(cursorID);
    length = BlobTableLocked(cursor).Blobs().Length(ReadTransaction(cursor), blobNr);
    return res::kOk;
  });
}

}  // namespace ff
