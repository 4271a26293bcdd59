// The engine's transactions: at most one per database, nested by level.
#include <algorithm>

#include "engine/common/EngineMessages.h"
#include "engine/common/Exceptions.h"
#include "engine/common/ResultTranslation.h"
#include "engine/server/TffServerEngine.h"

namespace ff {

std::unique_ptr<Transaction> TffServerEngine::StartBufferTransaction(TffSrDatabase& db) {
  // The commit LSN is the lowest LSN still running in the folder; a rollover lowers them all.
  uint32_t commitLsn = UINT32_MAX;
  // Stays 0 when no transaction runs in the folder, just as commitLsn stays all bits set.
  uint32_t highest = 0;
  for (auto& [id, other] : databases_)
    if (other.folder == db.folder && other.transaction) {
      commitLsn = std::min(commitLsn, other.transaction->tx->Lsn());
      highest = std::max(highest, other.transaction->tx->Lsn());
    }
  TffSrFolder::LsnGrant grant = db.folder->TakeLsn(commitLsn, highest);
  // At a rollover with LSNs 10 and 12 running, the shift is 10 - 2 = 8: they become 2 and 4, and
  // the new transaction gets 5. Lowering them all by the same amount keeps their order.
  if (grant.shift != 0)
    for (auto& [id, other] : databases_)
      if (other.folder == db.folder && other.transaction)
        other.transaction->tx->SetLsn(other.transaction->tx->Lsn() - grant.shift);
  return buffers_.StartTransaction(grant.lsn);
}

// With a transaction already running this only opens a further level, under the same ID and LSN.
// Each level needs its own commit or rollback.
TffResult TffServerEngine::TransactionStart(TffDatabaseID dbID, bool) {
  return GuardedCall([&] {
    std::lock_guard guard(lock_);
    TffSrDatabase& db = DatabaseLocked(dbID);
    if (db.transaction) {
      buffers_.StartNested(*db.transaction->tx);
      return res::kOk;
    }
    auto transaction = std::make_unique<TffSrTransaction>();
    transaction->id = NextHandle();
    // The database gets its transaction only after this succeeded, so a failed start leaves it
    // without one.
    transaction->tx = StartBufferTransaction(db);
    db.transaction = std::move(transaction);
    return res::kOk;
  });
}

// Ends the transaction at all levels, whatever its state; without one it does nothing.
void TffServerEngine::EndTransactionLocked(TffSrDatabase& db) {
  if (!db.transaction) return;
  if (!db.transaction->tx->Ended()) {
    // Each call undoes one level and returns true while an outer one remains.
    while (buffers_.Rollback(*db.transaction->tx)) {
    }
  }
  // Locks go only after the changes were committed or undone, so nobody can lock a record whose
  // change is still pending. The ID is needed here, hence the reset comes last.
  db.folder->Locks().ReleaseAll(db.transaction->id);
  db.transaction.reset();
}

TffResult TffServerEngine::TransactionCommit(TffDatabaseID dbID) {
  return GuardedCall([&] {
    std::lock_guard guard(lock_);
    TffSrDatabase& db = DatabaseLocked(dbID);
    if (!db.transaction) return res::kInvalidHandle;
    Transaction& tx = *db.transaction->tx;
    // A corrupted transaction cannot be committed at any level: even an inner commit rolls the
    // whole of it back.
    if (tx.Corrupted()) {
      EndTransactionLocked(db);
      return res::kTransactionCorrupt;
    }
    try {
      if (buffers_.Commit(tx)) return res::kOk;  // an inner level folded into the outer one
    } catch (...) {
      // Undoes what the failed commit left and frees the locks, so the database can start a new
      // transaction.
      EndTransactionLocked(db);
      throw;
    }
    EndTransactionLocked(db);
    return res::kOk;
  });
}

// Undoes the innermost level only. The transaction and its locks stay until the outermost level is
// rolled back.
TffResult TffServerEngine::TransactionRollback(TffDatabaseID dbID) {
  return GuardedCall([&] {
    std::lock_guard guard(lock_);
    TffSrDatabase& db = DatabaseLocked(dbID);
    if (!db.transaction) return res::kInvalidHandle;
    if (buffers_.Rollback(*db.transaction->tx)) return res::kOk;
    EndTransactionLocked(db);
    return res::kOk;
  });
}

TffSrDatabase& TffServerEngine::DatabaseLocked(TffDatabaseID dbID) {
  auto it = databases_.find(dbID);
  if (it == databases_.end()) RaiseEngineError(msg::kUnknownDatabaseId, {static_cast<int64_t>(dbID)});
  return it->second;
}

TffSrBaseCursor& TffServerEngine::CursorLocked(TffCursorID cursorID) {
  auto it = cursors_.find(cursorID);
  if (it == cursors_.end()) RaiseEngineError(msg::kUnknownCursor, {static_cast<int64_t>(cursorID)});
  return *it->second;
}

// For operations that need a table behind the cursor. A cursor on a query result has none, so it
// is refused by an exception.
TffSrCursor& TffServerEngine::TableCursorLocked(TffCursorID cursorID) {
  auto* cursor = dynamic_cast<TffSrCursor*>(&CursorLocked(cursorID));
  if (cursor == nullptr) RaiseEngineError(msg::kTableReadOnly, {"query result"});
  return *cursor;
}

// Null means that the cursor's database has no transaction and the read goes without one.
Transaction* TffServerEngine::ReadTransaction(const TffSrBaseCursor& cursor) {
  TffSrDatabase& db = DatabaseLocked(cursor.Database());
  if (!db.transaction) return nullptr;
  // Every call asks for this before it touches a block, so no block of the transaction is in use.
  buffers_.SafePoint(*db.transaction->tx);
  return db.transaction->tx.get();
}

// Locks owned by a transaction outlast the cursor that took them and are released together at its
// end.
LockOwner TffServerEngine::OwnerOf(const TffSrBaseCursor& cursor) {
  TffSrDatabase& db = DatabaseLocked(cursor.Database());
  return db.transaction ? db.transaction->id : cursor.ID();
}

}  // namespace ff
