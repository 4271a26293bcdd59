// The engine's cursor and record operations.
#include <cstring>
#include <vector>

#include "engine/common/EngineMessages.h"
#include "engine/common/Exceptions.h"
#include "engine/common/ResultTranslation.h"
#include "engine/server/ServerChange.h"

namespace ff {

namespace {

LockResource RecordResource(const TffSrCursor& cursor, uint64_t ref) {
  return LockResource{LockScope::kRecord, cursor.Table().id, ref};
}

}  // namespace

// Raises on refusal, so a normal return means the change may go on. With onRecord set, the current
// record is left exclusively locked for OwnerOf(cursor); an insert passes false because it has no
// record to lock yet.
void TffServerEngine::CheckWritable(TffSrCursor& cursor, bool onRecord) {
  if (cursor.ReadOnly()) RaiseEngineError(msg::kTableReadOnly, {cursor.Table().name});
  // Asked twice because the cursor's own side may hold the table under either owner. A lock held
  // just by its transaction passes the first test, one held just under the cursor's ID passes the
  // second, and a stranger's lock shows in both and raises.
  if (cursor.Table().folder->Locks().TableLockOfOthers(cursor.Table().id, OwnerOf(cursor)) != ffsltNone &&
      cursor.Table().folder->Locks().TableLockOfOthers(cursor.Table().id, cursor.ID()) != ffsltNone)
    RaiseEngineError(msg::kTableLocked, {cursor.Table().name});
  if (!onRecord) return;
  if (!cursor.OnRecord()) RaiseEngineError(msg::kNoCurrentRecord);
  LockManager& locks = cursor.Table().folder->Locks();
  LockResource record = RecordResource(cursor, cursor.CurrentRef());
  // A record the cursor locked by an edit begun outside a transaction passes to the transaction
  // the change now runs in, rather than making the change wait for its own lock.
  if (OwnerOf(cursor) != cursor.ID() && locks.HeldBy(record, cursor.ID()) != ffsltNone)
    locks.Release(record, cursor.ID());
  TffResult locked = AcquireForCursor(cursor, record, OwnerOf(cursor), ffsltExclusive);
  if (locked != res::kOk) throw EffDatabaseError(locked);
}

// Waits up to the cursor's timeout. The wait is handed lock_, so other calls can run during it and
// may close this very cursor, which is why the cursor is looked up again afterwards. A refused
// lock comes back as the result, a vanished cursor as an exception, so callers can go on using the
// cursor after a normal return.
TffResult TffServerEngine::AcquireForCursor(TffSrCursor& cursor, const LockResource& resource, LockOwner owner,
                                            TffSrLockType type) {
  // Copied before the wait, since the cursor object may no longer exist when it ends.
  TffCursorID id = cursor.ID();
  // Held here, so the lock manager outlives a folder released while this call waits.
  std::shared_ptr<TffSrFolder> folder = cursor.Table().folder;
  ++lockWaiters_;
  TffResult result = folder->Locks().Acquire(resource, owner, type, cursor.Timeout(), nullptr, &lock_);
  --lockWaiters_;
  // Nothing is read from cursor here, just its address compared. A lock granted to a cursor that
  // has gone is given back before raising, because the caller will not get the chance to release
  // it.
  auto still = cursors_.find(id);
  if (still == cursors_.end() || still->second.get() != &cursor) {
    if (result == res::kOk) folder->Locks().Release(resource, owner);
    RaiseEngineError(msg::kUnknownCursor, {static_cast<int64_t>(id)});
  }
  return result;
}

// Numbers the auto-increment fields in the caller's buffer and returns the last number given, or 0
// if none was needed. With the file's counter at 7 and two empty fields, they get 8 and 9 and the
// result is 9. The file's counter does not move here; RecordInsert stores the result when it
// applies the change.
uint32_t TffServerEngine::AssignAutoIncrements(TffSrCursor& cursor, const Transaction& tx, uint8_t* record) {
  const TffDataDictionary& dictionary = cursor.Dictionary();
  uint32_t counter = 0;
  for (int32_t i = 0; i < dictionary.FieldCount(); ++i) {
    if (dictionary.GetFieldType(i) != fftAutoInc) continue;
    uint32_t given = 0;
    if (!dictionary.IsRecordFieldNull(i, record))
      std::memcpy(&given, record + dictionary.GetFieldOffset(i), sizeof given);
    // A null field leaves given at 0, so null and zero both ask for a number. A value supplied by
    // the caller is kept and does not move the counter.
    if (given != 0) continue;
    // Each field takes the next number in turn, as if the counter were moved for every one.
    const uint32_t last = counter != 0 ? counter : cursor.File().GetAutoInc(&tx);
    // One more than UINT32_MAX would wrap to 0, which means "no number given" in this function.
    if (last == UINT32_MAX) RaiseEngineError(msg::kAutoIncExhausted, {cursor.File().Name(), last});
    uint32_t next = last + 1;
    counter = next;
    dictionary.SetRecordField(i, record, reinterpret_cast<const uint8_t*>(&next));
  }
  return counter;
}

// Throws at the first required field that is null. On an insert it must run after
// AssignAutoIncrements, or a required auto-increment field left empty by the caller would be
// refused.
void TffServerEngine::CheckRequiredFields(const TffSrCursor& cursor, const uint8_t* record) {
  const TffDataDictionary& dictionary = cursor.Dictionary();
  for (int32_t i = 0; i < dictionary.FieldCount(); ++i)
    if (dictionary.Field(i).required && dictionary.IsRecordFieldNull(i, record))
      throw EffDatabaseError(res::kFieldValueRequired);
}

// The calls from here on share one frame: GuardedCall turns an error raised inside into the
// result, and lock_ is taken before the cursor is looked up. The guard sits inside the lambda, so
// an exception frees lock_ on its way out.
TffResult TffServerEngine::CursorSetToBegin(TffCursorID cursorID) {
  return GuardedCall([&] {
    std::lock_guard guard(lock_);
    CursorLocked(cursorID).SetToBegin();
    return res::kOk;
  });
}

TffResult TffServerEngine::CursorSetToEnd(TffCursorID cursorID) {
  return GuardedCall([&] {
    std::lock_guard guard(lock_);
    CursorLocked(cursorID).SetToEnd();
    return res::kOk;
  });
}

TffResult TffServerEngine::CursorSetTimeout(TffCursorID cursorID, int32_t timeout) {
  return GuardedCall([&] {
    std::lock_guard guard(lock_);
    CursorLocked(cursorID).SetTimeout(timeout);
    return res::kOk;
  });
}

TffResult TffServerEngine::CursorGetBookmarkSize(TffCursorID cursorID, int32_t& size) {
  return GuardedCall([&] {
    std::lock_guard guard(lock_);
    size = CursorLocked(cursorID).BookmarkSize();
    return res::kOk;
  });
}

TffResult TffServerEngine::CursorGetBookmark(TffCursorID cursorID, std::string& bookmark) {
  return GuardedCall([&] {
    std::lock_guard guard(lock_);
    return CursorLocked(cursorID).GetBookmark(bookmark);
  });
}

TffResult TffServerEngine::CursorSetToBookmark(TffCursorID cursorID, const std::string& bookmark) {
  return GuardedCall([&] {
    std::lock_guard guard(lock_);
    TffSrBaseCursor& cursor = CursorLocked(cursorID);
    return cursor.SetToBookmark(ReadTransaction(cursor), bookmark);
  });
}

// Orders by key in the cursor's current index, then by ref: equal keys with refs 5 and 9 give -1.
// The ref starts at byte 4 and the key at byte 24, so the size test has to come before these
// reads. The remaining bytes play no part in the comparison.
TffResult TffServerEngine::CursorCompareBookmarks(TffCursorID cursorID, const std::string& a, const std::string& b,
                                                  int& result) {
  return GuardedCall([&] {
    std::lock_guard guard(lock_);
    TffSrCursor& cursor = TableCursorLocked(cursorID);
    size_t size = static_cast<size_t>(cursor.BookmarkSize());
    if (a.size() != size || b.size() != size) return res::kBookmarksMismatch;
    const auto* keyA = reinterpret_cast<const uint8_t*>(a.data()) + 24;
    const auto* keyB = reinterpret_cast<const uint8_t*>(b.data()) + 24;
    result = cursor.File().Comparer(cursor.Index()).Compare(keyA, keyB);
    if (result == 0) {
      uint64_t refA, refB;
      std::memcpy(&refA, a.data() + 4, 8);
      std::memcpy(&refB, b.data() + 4, 8);
      result = refA < refB ? -1 : (refA > refB ? 1 : 0);
    }
    return res::kOk;
  });
}

// The destination is placed from the whole record and its ref, not from the source's key, so the
// two cursors may use different indexes. If the read fails, the destination stays where it was.
TffResult TffServerEngine::CursorSetToCursor(TffCursorID destination, TffCursorID source) {
  return GuardedCall([&] {
    std::lock_guard guard(lock_);
    TffSrCursor& from = TableCursorLocked(source);
    TffSrCursor& to = TableCursorLocked(destination);
    if (&from.Table() != &to.Table()) return res::kBookmarksMismatch;
    if (!from.OnRecord()) return res::kNoCurrentRecord;
    std::vector<uint8_t> record(static_cast<size_t>(from.Dictionary().GetRecordLength()));
    from.File().ReadRecord(ReadTransaction(from), from.CurrentRef(), record.data());
    to.PlaceOn(record.data(), from.CurrentRef());
    return res::kOk;
  });
}

// A non-empty name wins over indexID, and the range test covers the number from either source.
TffResult TffServerEngine::CursorSwitchToIndex(TffCursorID cursorID, const std::string& indexName, int32_t indexID,
                                               bool positionOnRecord) {
  return GuardedCall([&] {
    std::lock_guard guard(lock_);
    TffSrCursor& cursor = TableCursorLocked(cursorID);
    const TffDataDictionary& dictionary = cursor.Dictionary();
    int32_t index = indexName.empty() ? indexID : dictionary.GetIndexFromName(indexName);
    if (index < 0 || index >= dictionary.IndexCount()) return res::kIndexDoesNotExist;
    return cursor.SwitchToIndex(ReadTransaction(cursor), index, positionOnRecord);
  });
}

TffResult TffServerEngine::CursorSetToKey(TffCursorID cursorID, TffSearchKeyAction action, bool directKey,
                                          int32_t fieldCount, int32_t partialLength, const uint8_t* keyData) {
  return GuardedCall([&] {
    std::lock_guard guard(lock_);
    TffSrCursor& cursor = TableCursorLocked(cursorID);
    TffResult result = cursor.SetToKey(ReadTransaction(cursor), action, directKey, fieldCount, partialLength, keyData);
    // Past the last entry is a place like any other for "the nearest key".
    return result == res::kEndOfTable ? res::kOk : result;
  });
}

// For a write lock the record is locked first and read second, so another owner cannot change it
// in between. The lock outlasts the call: outside a transaction it stays until RecordModify,
// RecordDelete or RecordRelLock gives it up. Off a record no lock is tried, and GetCurrent
// supplies the result.
TffResult TffServerEngine::RecordGet(TffCursorID cursorID, TffLockType lockType, uint8_t* data) {
  return GuardedCall([&] {
    std::lock_guard guard(lock_);
    TffSrBaseCursor& base = CursorLocked(cursorID);
    if (lockType == ffltWriteLock && base.OnRecord()) {
      TffSrCursor& cursor = TableCursorLocked(cursorID);
      TffResult locked =
          AcquireForCursor(cursor, RecordResource(cursor, cursor.CurrentRef()), OwnerOf(cursor), ffsltExclusive);
      if (locked != res::kOk) return locked;
    }
    return base.GetCurrent(ReadTransaction(base), data);
  });
}

// The lock type is ignored here and in RecordGetPrior, so a caller who wants the record locked has
// to follow with RecordGet.
TffResult TffServerEngine::RecordGetNext(TffCursorID cursorID, TffLockType, uint8_t* data) {
  return GuardedCall([&] {
    std::lock_guard guard(lock_);
    TffSrBaseCursor& cursor = CursorLocked(cursorID);
    return cursor.GetNext(ReadTransaction(cursor), data);
  });
}

TffResult TffServerEngine::RecordGetPrior(TffCursorID cursorID, TffLockType, uint8_t* data) {
  return GuardedCall([&] {
    std::lock_guard guard(lock_);
    TffSrBaseCursor& cursor = CursorLocked(cursorID);
    return cursor.GetPrior(ReadTransaction(cursor), data);
  });
}

// FindKey's result goes back unchanged, including the end of table that CursorSetToKey reports as
// success.
TffResult TffServerEngine::RecordGetForKey(TffCursorID cursorID, bool directKey, int32_t fieldCount,
                                           int32_t partialLength, const uint8_t* keyData, uint8_t* data, bool) {
  return GuardedCall([&] {
    std::lock_guard guard(lock_);
    TffSrCursor& cursor = TableCursorLocked(cursorID);
    return cursor.FindKey(ReadTransaction(cursor), directKey, fieldCount, partialLength, keyData, data);
  });
}

// Works in two steps: the first numbers and checks the record, the second writes it. The numbers
// are put into data itself, so the caller finds them there afterwards.
TffResult TffServerEngine::RecordInsert(TffCursorID cursorID, TffLockType lockType, uint8_t* data) {
  return GuardedCall([&] {
    std::lock_guard guard(lock_);
    TffSrCursor& cursor = TableCursorLocked(cursorID);
    CheckWritable(cursor, false);
    TffSrDatabase& db = DatabaseLocked(cursor.Database());
    uint64_t ref = 0;
    uint32_t counter = 0;
    RunCheckedChange(
        db,
        [&](const Transaction& tx) {
          // Numbering comes first so that both checks see the record as it will be stored.
          counter = AssignAutoIncrements(cursor, tx, data);
          CheckRequiredFields(cursor, data);
          cursor.File().CheckAdd(tx, data);
        },
        [&](Transaction& tx) {
          ref = cursor.File().ApplyAdd(tx, data);
          // Goes through the same transaction as the record, so that the two are kept or undone
          // together.
          if (counter != 0) cursor.File().SetAutoInc(tx, counter);
        });
    // Reached only when the change went through; a failed insert leaves the cursor's position
    // alone.
    cursor.PlaceOn(data, ref);
    // Inside an explicit transaction the new record stays locked until the transaction ends.
    if (lockType == ffltWriteLock && db.transaction)
      cursor.Table().folder->Locks().Acquire(RecordResource(cursor, ref), db.transaction->id, ffsltExclusive, 0);
    return res::kOk;
  });
}

TffResult TffServerEngine::RecordModify(TffCursorID cursorID, uint8_t* data, bool releaseLock) {
  return GuardedCall([&] {
    std::lock_guard guard(lock_);
    TffSrCursor& cursor = TableCursorLocked(cursorID);
    CheckWritable(cursor, true);
    CheckRequiredFields(cursor, data);
    TffSrDatabase& db = DatabaseLocked(cursor.Database());
    uint64_t ref = cursor.CurrentRef();
    RunCheckedChange(
        db, [&](const Transaction& tx) { cursor.File().CheckModify(tx, ref, data); },
        [&](Transaction& tx) { cursor.File().ApplyModify(tx, ref, data); });
    // The ref stays the same, but new field values can move the record within the index, so the
    // cursor is placed afresh.
    cursor.PlaceOn(data, ref);
    // Without a transaction the lock belongs to the cursor's ID and can go now; one owned by a
    // transaction stays until that ends.
    if (releaseLock && !db.transaction)
      cursor.Table().folder->Locks().Release(RecordResource(cursor, ref), cursor.ID());
    return res::kOk;
  });
}

TffResult TffServerEngine::RecordDelete(TffCursorID cursorID, uint8_t* data) {
  return GuardedCall([&] {
    std::lock_guard guard(lock_);
    TffSrCursor& cursor = TableCursorLocked(cursorID);
    CheckWritable(cursor, true);
    TffSrDatabase& db = DatabaseLocked(cursor.Database());
    uint64_t ref = cursor.CurrentRef();
    // Read before the delete, both to notice a record that is already gone and to have its
    // contents for the caller.
    std::vector<uint8_t> record(static_cast<size_t>(cursor.Dictionary().GetRecordLength()));
    try {
      cursor.File().ReadRecord(ReadTransaction(cursor), ref, record.data());
    } catch (const EffException& e) {
      // Another cursor deleted it first: there is nothing left to delete.
      if (e.MessageNumber() != msg::kRecordDeleted) throw;
      cursor.MarkDeleted();
      return res::kRecordNotFound;
    }
    RunCheckedChange(
        db, [&](const Transaction& tx) { cursor.File().CheckDelete(tx, ref); },
        [&](Transaction& tx) { cursor.File().ApplyDelete(tx, ref); });
    // The caller may pass null, and a failed delete leaves the buffer untouched.
    if (data != nullptr) std::memcpy(data, record.data(), record.size());
    cursor.MarkDeleted();
    if (!db.transaction) cursor.Table().folder->Locks().Release(RecordResource(cursor, ref), cursor.ID());
    return res::kOk;
  });
}

TffResult TffServerEngine::RecordRelLock(TffCursorID cursorID, bool) {
  return GuardedCall([&] {
    std::lock_guard guard(lock_);
    auto* cursor = dynamic_cast<TffSrCursor*>(&CursorLocked(cursorID));
    // A cursor that is not a table cursor has no record locks to give up, so the call succeeds
    // without doing anything.
    if (cursor == nullptr) return res::kOk;
    // Locks taken inside a transaction are held until it ends.
    cursor->Table().folder->Locks().ReleaseRecordLocks(cursor->ID(), cursor->Table().id);
    return res::kOk;
  });
}

// A lock held by the cursor's own side does not count, and a cursor that is not on a record
// reports false.
TffResult TffServerEngine::RecordIsLocked(TffCursorID cursorID, TffLockType, bool& isLocked) {
  return GuardedCall([&] {
    std::lock_guard guard(lock_);
    TffSrCursor& cursor = TableCursorLocked(cursorID);
    isLocked = cursor.OnRecord() && cursor.Table().folder->Locks().IsLockedByOther(
                                        RecordResource(cursor, cursor.CurrentRef()), OwnerOf(cursor));
    return res::kOk;
  });
}

}  // namespace ff
