// The engine's table operations: build, delete, empty, open, and table-wide values and locks.
#include <algorithm>

#include "engine/common/EngineMessages.h"
#include "engine/common/Exceptions.h"
#include "engine/common/ResultTranslation.h"
#include "engine/server/ServerChange.h"
#include "platform/PathResolver.h"
#include "platform/Win1252.h"

namespace ff {

// Refuses empty names, names longer than kMaxNameLength bytes, and path separators, wildcards and
// other characters with a meaning in paths. The dot is refused as well, so "a.b" fails and a name
// cannot bring an extension of its own before TablePath appends one.
bool TffServerEngine::IsValidTableName(const std::string& name) {
  if (name.empty() || name.size() > kMaxNameLength) return false;
  return name.find_first_of("\"*./:<>?\\|") == std::string::npos;
}

// The name is upper-cased, so "Orders" and "ORDERS" find the same table object. The folder path is
// part of the key because tables_ holds the tables of all folders in one map.
std::string TffServerEngine::TableKey(const TffSrFolder& folder, const std::string& name) const {
  return folder.Path() + "/" + platform::AnsiUpper(name);
}

std::string TffServerEngine::TablePath(const TffSrFolder& folder, const std::string& name) const {
  // Table names are Windows-1252 like every engine string; the file system speaks UTF-8.
  return platform::JoinPath(folder.Path(), platform::Win1252ToUtf8(name) + ".FF2", NamesOf(files_));
}

// Null means only that the engine has no object for the table; its file may still exist. The
// caller holds lock_, as for the other methods ending in Locked.
std::shared_ptr<TffSrTable> TffServerEngine::FindTableLocked(const TffSrFolder& folder, const std::string& name) {
  auto it = tables_.find(TableKey(folder, name));
  return it == tables_.end() ? nullptr : it->second;
}

// Gives every database on the folder the same table object, opening the file only when none is
// registered yet. Failures are raised, not returned, so callers can use the result without a null
// check.
std::shared_ptr<TffSrTable> TffServerEngine::OpenTableLocked(TffSrDatabase& db, const std::string& name) {
  if (auto table = FindTableLocked(*db.folder, name)) {
    if (table->filling) RaiseEngineError(msg::kTableInUse, {name});
    return table;
  }
  std::string path = TablePath(*db.folder, name);
  if (!files_.Exists(path)) RaiseEngineError(msg::kTableMissing, {name});
  auto table = std::make_shared<TffSrTable>();
  table->id = NextHandle();
  table->name = name;
  table->key = TableKey(*db.folder, name);
  table->folder = db.folder;
  table->file = TableFile::Open(files_, buffers_, path);
  db.folder->RaiseNextLsn(table->file->NextLsn());
  // Registered only after the open succeeded: an exception from TableFile::Open leaves no entry
  // behind, and the next call tries again.
  tables_[table->key] = table;
  return table;
}

// Makes the engine forget an open table so that its file can be deleted or renamed; the file
// itself is not touched here. A table that is not open is no error. One that is being filled, has
// cursors, or lies in a folder with a running transaction raises instead.
void TffServerEngine::DropTableLocked(const TffSrFolder& folder, const std::string& name) {
  auto it = tables_.find(TableKey(folder, name));
  if (it == tables_.end()) return;
  if (it->second->filling) RaiseEngineError(msg::kTableInUse, {name});
  if (it->second->cursorCount > 0) RaiseEngineError(msg::kTableOpen, {name});
  // A running transaction may hold changed blocks of the file: it must stay open until then.
  for (const auto& [id, db] : databases_)
    if (db.transaction && db.folder.get() == &folder) RaiseEngineError(msg::kTableOpen, {name});
  tables_.erase(it);
}

// Creates the file within a change on the database and registers the table only once that change
// went through. Both callers have removed or ruled out an existing file of that name by then.
void TffServerEngine::BuildTableLocked(TffSrDatabase& db, const std::string& name,
                                       const TffDataDictionary& dictionary) {
  std::string path = TablePath(*db.folder, name);
  // The new file stays open as the engine's table object: the transaction that writes it refers
  // to it until it commits.
  auto table = std::make_shared<TffSrTable>();
  table->id = NextHandle();
  table->name = name;
  table->key = TableKey(*db.folder, name);
  table->folder = db.folder;
  try {
    // The file pointer is set inside the change, so the handler below can tell the cases apart:
    // null means the create itself failed, non-null means the file was made and a later step
    // failed.
    RunChange(db, [&](Transaction& tx) { table->file = TableFile::Create(files_, buffers_, path, dictionary, tx); });
  } catch (...) {
    // The failed change was rolled back (alone, inside an explicit transaction): nothing refers
    // to the new file any more. A file the create did not make (the name was taken) stays.
    if (table->file) {
      // The file object goes before the file is deleted, so nothing still has it open at that
      // moment.
      table->file.reset();
      if (files_.Exists(path)) files_.Delete(path);
    }
    throw;
  }
  tables_[table->key] = table;
}

TffResult TffServerEngine::TableBuild(TffDatabaseID dbID, bool overwrite, const std::string& tableName, bool,
                                      const TffDataDictionary& dictionary) {
  return GuardedCall([&] {
    std::lock_guard guard(lock_);
    TffSrDatabase& db = DatabaseLocked(dbID);
    if (!CanChangeTables(db)) return res::kDatabaseReadOnly;
    // This runs before the check for an existing file, so building over a table with open cursors
    // raises kTableOpen even when overwrite is false. An idle table is dropped even if the call
    // then returns kTableExists; the next use opens it again from its file.
    DropTableLocked(*db.folder, tableName);
    if (!IsValidTableName(tableName)) return res::kInvalidTableName;
    std::string path = TablePath(*db.folder, tableName);
    if (files_.Exists(path)) {
      if (!overwrite) return res::kTableExists;
      files_.Delete(path);
    }
    BuildTableLocked(db, tableName, dictionary);
    return res::kOk;
  });
}

// The open table object is dropped before the file is looked for, so a table in use raises from
// DropTableLocked and its file stays.
TffResult TffServerEngine::TableDelete(TffDatabaseID dbID, const std::string& tableName) {
  return GuardedCall([&] {
    std::lock_guard guard(lock_);
    TffSrDatabase& db = DatabaseLocked(dbID);
    if (!CanChangeTables(db)) return res::kDatabaseReadOnly;
    if (!IsValidTableName(tableName)) return res::kInvalidTableName;
    DropTableLocked(*db.folder, tableName);
    std::string path = TablePath(*db.folder, tableName);
    if (!files_.Exists(path)) return res::kTableDoesNotExist;
    files_.Delete(path);
    return res::kOk;
  });
}

// Renames the source's file to the target's name. The target need not exist, but neither table may
// be in use.
TffResult TffServerEngine::TableReplace(TffDatabaseID dbID, const std::string& sourceName,
                                        const std::string& targetName) {
  return GuardedCall([&] {
    std::lock_guard guard(lock_);
    TffSrDatabase& db = DatabaseLocked(dbID);
    if (!CanChangeTables(db)) return res::kDatabaseReadOnly;
    if (!IsValidTableName(sourceName) || !IsValidTableName(targetName)) return res::kInvalidTableName;
    // Under its new name the source's journal could not finish it: it is made durable first.
    auto open = tables_.find(TableKey(*db.folder, sourceName));
    if (open != tables_.end() && open->second->file) open->second->file->Flush();
    // Both objects must go before the rename. A remaining source entry would answer for a name
    // whose file is gone, and a remaining target entry would keep serving the replaced file.
    DropTableLocked(*db.folder, sourceName);
    DropTableLocked(*db.folder, targetName);
    std::string source = TablePath(*db.folder, sourceName);
    if (!files_.Exists(source)) return res::kTableDoesNotExist;
    std::string target = TablePath(*db.folder, targetName);
    files_.Rename(source, target);
    FlushFolderOf(files_, target);
    return res::kOk;
  });
}

// Empties a table by deleting its file and building a new one from the same dictionary. That needs
// the table free of cursors, the caller's own included; the cursor argument is ignored.
TffResult TffServerEngine::TableEmpty(TffDatabaseID dbID, TffCursorID, const std::string& tableName) {
  return GuardedCall([&] {
    std::lock_guard guard(lock_);
    TffSrDatabase& db = DatabaseLocked(dbID);
    if (!CanChangeTables(db)) return res::kDatabaseReadOnly;
    std::shared_ptr<TffSrTable> table = OpenTableLocked(db, tableName);
    if (table->cursorCount > 0) return res::kTableIsOpen;
    // A copy, not a reference: the file object that owns the dictionary is gone before the new
    // table is built from it.
    TffDataDictionary dictionary = table->file->Dictionary();
    dictionary.SetReadOnly(false);
    // Gives up the local reference, so that the erase in DropTableLocked can destroy the table
    // object and its file before the file is deleted.
    table.reset();
    DropTableLocked(*db.folder, tableName);
    std::string path = TablePath(*db.folder, tableName);
    files_.Delete(path);
    BuildTableLocked(db, tableName, dictionary);
    return res::kOk;
  });
}

// Opens a cursor on a table, opening the table itself if needed. The cursor, its handle and the
// reply are set up only after all checks have passed; a failed check may still leave the table
// open in tables_ without cursors.
TffResult TffServerEngine::TableOpen(TffDatabaseID dbID, const std::string& tableName, bool,
                                     const std::string& indexName, int32_t indexID, TffOpenMode openMode,
                                     TffShareMode shareMode, int32_t timeout, TffCursorID& cursorID,
                                     TffTableOpenReply& reply) {
  return GuardedCall([&] {
    std::lock_guard guard(lock_);
    TffSrDatabase& db = DatabaseLocked(dbID);
    if (!IsValidTableName(tableName)) return res::kInvalidTableName;
    if (db.openMode == omReadOnly && openMode == omReadWrite) return res::kDatabaseReadOnly;
    // A database opened exclusively makes each of its cursors exclusive, whatever the caller asked
    // for.
    if (db.shareMode == smExclusive) shareMode = smExclusive;
    std::shared_ptr<TffSrTable> table = OpenTableLocked(db, tableName);
    // Exclusive use is refused in both directions. With one shared cursor open, a second open
    // asking for smExclusive fails; with one exclusive cursor open, any second open fails, even
    // from the same database.
    if (table->cursorCount > 0 && (table->exclusive || shareMode == smExclusive)) return res::kNoExclusiveUse;
    if (openMode == omReadWrite && table->file->ReadOnly()) return res::kTableReadOnly;

    const TffDataDictionary& dictionary = table->file->Dictionary();
    // A given index name takes precedence and indexID is then ignored. Either way the number must
    // lie in 0 to IndexCount() - 1.
    int32_t index = indexName.empty() ? indexID : dictionary.GetIndexFromName(indexName);
    if (index < 0 || index >= dictionary.IndexCount()) return res::kIndexDoesNotExist;

    cursorID = NextHandle();
    cursors_[cursorID] = std::make_unique<TffSrCursor>(cursorID, table, dbID, index, openMode == omReadOnly,
                                                       timeout < 0 ? db.timeout : timeout);
    ++table->cursorCount;
    // If other cursors are open, the check above let only a shared open through on a shared table,
    // so this changes the flag only for the first cursor.
    table->exclusive = shareMode == smExclusive;
    // The caller gets its own copy, which stays valid after the table is closed or rebuilt.
    reply.dictionary = std::make_unique<TffDataDictionary>(dictionary);
    reply.indexID = index;
    return res::kOk;
  });
}

// The table may be opened just for this call. It then stays in tables_ without a cursor, ready for
// the next use.
TffResult TffServerEngine::TableGetDictionary(TffDatabaseID dbID, const std::string& tableName,
                                              std::unique_ptr<TffDataDictionary>& dictionary) {
  return GuardedCall([&] {
    std::lock_guard guard(lock_);
    TffSrDatabase& db = DatabaseLocked(dbID);
    if (!IsValidTableName(tableName)) return res::kInvalidTableName;
    dictionary = std::make_unique<TffDataDictionary>(OpenTableLocked(db, tableName)->file->Dictionary());
    return res::kOk;
  });
}

TffResult TffServerEngine::TableGetRecCount(TffCursorID cursorID, uint32_t& count) {
  return GuardedCall([&] {
    std::lock_guard guard(lock_);
    TffSrBaseCursor& cursor = CursorLocked(cursorID);
    // The count is taken through the database's running transaction, if there is one. Cursors on
    // query results are accepted here too.
    count = cursor.RecordCount(ReadTransaction(cursor));
    return res::kOk;
  });
}

TffResult TffServerEngine::TableGetAutoInc(TffCursorID cursorID, uint32_t& value) {
  return GuardedCall([&] {
    std::lock_guard guard(lock_);
    TffSrCursor& cursor = TableCursorLocked(cursorID);
    value = cursor.File().GetAutoInc(ReadTransaction(cursor));
    return res::kOk;
  });
}

TffResult TffServerEngine::TableSetAutoInc(TffCursorID cursorID, uint32_t value) {
  return GuardedCall([&] {
    std::lock_guard guard(lock_);
    TffSrCursor& cursor = TableCursorLocked(cursorID);
    CheckWritable(cursor, false);
    RunChange(DatabaseLocked(cursor.Database()), [&](Transaction& tx) { cursor.File().SetAutoInc(tx, value); });
    return res::kOk;
  });
}

// The lock belongs to the cursor's ID, not to a transaction. It therefore outlasts a commit or
// rollback and ends with TableLockRelease or CursorClose.
TffResult TffServerEngine::TableLockAcquire(TffCursorID cursorID, TffLockType lockType) {
  return GuardedCall([&] {
    std::lock_guard guard(lock_);
    TffSrCursor& cursor = TableCursorLocked(cursorID);
    LockResource resource{LockScope::kTable, cursor.Table().id, 0};
    TffSrLockType type = lockType == ffltWriteLock ? ffsltExclusive : ffsltShare;
    return AcquireForCursor(cursor, resource, cursor.ID(), type);
  });
}

TffResult TffServerEngine::TableLockRelease(TffCursorID cursorID, bool) {
  return GuardedCall([&] {
    std::lock_guard guard(lock_);
    TffSrCursor& cursor = TableCursorLocked(cursorID);
    cursor.Table().folder->Locks().Release(LockResource{LockScope::kTable, cursor.Table().id, 0}, cursor.ID());
    return res::kOk;
  });
}

TffResult TffServerEngine::TableIsLocked(TffCursorID cursorID, TffLockType lockType, bool& isLocked) {
  return GuardedCall([&] {
    std::lock_guard guard(lock_);
    TffSrCursor& cursor = TableCursorLocked(cursorID);
    TffSrLockType held = cursor.Table().folder->Locks().TableLockOfOthers(cursor.Table().id, 0);
    // A write lock is reported only when the lock held is exclusive, any other type when there is
    // a lock at all. With a share lock held, asking for ffltWriteLock gives false and asking for a
    // read lock gives true.
    isLocked = lockType == ffltWriteLock ? held == ffsltExclusive : held != ffsltNone;
    return res::kOk;
  });
}

TffResult TffServerEngine::CursorClose(TffCursorID cursorID) {
  return GuardedCall([&] {
    std::lock_guard guard(lock_);
    // Only table cursors hold locks and count as users of a table; a cursor on a query result is
    // simply erased.
    if (auto* cursor = dynamic_cast<TffSrCursor*>(&CursorLocked(cursorID))) {
      LockManager& locks = cursor->Table().folder->Locks();
      locks.ReleaseRecordLocks(cursor->ID(), cursor->Table().id);
      locks.Release(LockResource{LockScope::kTable, cursor->Table().id, 0}, cursor->ID());
      // The last cursor to leave ends exclusive use. The table object stays registered, so a later
      // open finds it without reopening the file.
      if (--cursor->Table().cursorCount == 0) cursor->Table().exclusive = false;
    }
    // Erasing destroys the cursor, so it has to follow the lock releases that read its ID and
    // table.
    cursors_.erase(cursorID);
    return res::kOk;
  });
}

}  // namespace ff
