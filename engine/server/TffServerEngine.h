// The in-process engine: clients, sessions, aliases, folders, databases, tables and cursors.
//
// Object lists are guarded by one lock; handles are never reused within a run, so a stale handle
// is always refused (9990) rather than reaching another object. The lock is let go of while a call
// waits for a record or table lock and between the steps of an index fill, never otherwise. Every change to a table
// runs in a transaction: the database's explicit one (as a nested level, so a failed change is undone alone) or an
// implicit one committed before the call returns.
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "engine/common/FileAccess.h"
#include "engine/server/AliasList.h"
#include "engine/server/EngineMutex.h"
#include "engine/server/SrCursor.h"
#include "engine/server/SrFolder.h"
#include "engine/server/TffBaseServerEngine.h"
#include "engine/sql/TffSqlEngine.h"
#include "engine/table/BufferManager.h"

namespace ff {

// An explicit transaction of a database.
struct TffSrTransaction {
  uint32_t id = 0;
  std::unique_ptr<Transaction> tx;
};

struct TffSrDatabase {
  TffClientID clientID = 0;
  TffSessionID sessionID = 0;
  std::shared_ptr<TffSrFolder> folder;
  TffOpenMode openMode = omReadWrite;
  TffShareMode shareMode = smShared;
  int32_t timeout = kDefaultTimeout;
  std::unique_ptr<TffSrTransaction> transaction;
};

class TffServerEngine : public TffBaseServerEngine, public SqlServerLink {
 public:
  // files: where tables live (tests pass an in-memory file system that can fail on purpose).
  explicit TffServerEngine(FileSystem& files = PosixFiles());
  ~TffServerEngine() override;

  // The folder of the engine's own tables (the alias table); the program's data root.
  void SetConfigDir(const std::string& folder) { configDir_ = folder; }
  const std::string& ConfigDir() const { return configDir_; }

  void SetSQLEngine(TffSqlEngine* engine) { sqlEngine_ = engine; }
  TffSqlEngine* SQLEngine() const { return sqlEngine_; }
  BufferManager& Buffers() { return buffers_; }
  FileSystem& Files() { return files_; }

  bool bseGetReadOnly() const override { return readOnly_; }
  void bseSetReadOnly(bool readOnly) override { readOnly_ = readOnly; }
  bool bseGetAutoSaveCfg() const override { return autoSaveCfg_; }
  void bseSetAutoSaveCfg(bool autoSave) override { autoSaveCfg_ = autoSave; }
  TffEngineState State() const override { return state_; }
  void Startup() override;
  void Shutdown() override;

  TffResult TransactionStart(TffDatabaseID db, bool failSafe) override;
  TffResult TransactionCommit(TffDatabaseID db) override;
  TffResult TransactionRollback(TffDatabaseID db) override;

  TffResult ClientAdd(TffClientID& clientID, const std::string& clientName, int32_t timeout) override;
  TffResult ClientRemove(TffClientID clientID) override;
  TffResult ClientSetTimeout(TffClientID clientID, int32_t timeout) override;
  TffResult SessionAdd(TffClientID clientID, int32_t timeout, TffSessionID& sessionID) override;
  TffResult SessionRemove(TffClientID clientID, TffSessionID sessionID) override;
  TffResult SessionCount(TffClientID clientID, int& count) override;
  TffResult SessionGetCurrent(TffClientID clientID, TffSessionID& sessionID) override;
  TffResult SessionSetCurrent(TffClientID clientID, TffSessionID sessionID) override;
  TffResult SessionSetTimeout(TffClientID clientID, TffSessionID sessionID, int32_t timeout) override;
  TffResult SessionCloseInactiveTables(TffClientID clientID) override;

  TffResult DatabaseAddAlias(const std::string& alias, const std::string& path, bool checkSpace,
                             TffClientID clientID) override;
  TffResult DatabaseDeleteAlias(const std::string& alias, TffClientID clientID) override;
  TffResult DatabaseAliasList(std::vector<TffAlias>& aliases, TffClientID clientID) override;
  TffResult DatabaseGetAliasPath(const std::string& alias, std::string& path, TffClientID clientID) override;
  TffResult DatabaseChgAliasPath(const std::string& alias, const std::string& newPath, bool checkSpace,
                                 TffClientID clientID) override;
  TffResult DatabaseOpen(TffClientID clientID, const std::string& alias, TffOpenMode openMode, TffShareMode shareMode,
                         int32_t timeout, TffDatabaseID& dbID) override;
  TffResult DatabaseOpenNoAlias(TffClientID clientID, const std::string& path, TffOpenMode openMode,
                                TffShareMode shareMode, int32_t timeout, TffDatabaseID& dbID) override;
  TffResult DatabaseClose(TffDatabaseID dbID) override;
  TffResult DatabaseSetTimeout(TffDatabaseID dbID, int32_t timeout) override;
  TffResult DatabaseGetFreeSpace(TffDatabaseID dbID, int64_t& freeSpace) override;
  TffResult DatabaseTableExists(TffDatabaseID dbID, const std::string& tableName, bool& exists) override;
  TffResult DatabaseTableList(TffDatabaseID dbID, const std::string& mask, std::vector<std::string>& tables) override;

  TffResult TableBuild(TffDatabaseID dbID, bool overwrite, const std::string& tableName, bool forServer,
                       const TffDataDictionary& dictionary) override;
  TffResult TableDelete(TffDatabaseID dbID, const std::string& tableName) override;
  TffResult TableReplace(TffDatabaseID dbID, const std::string& sourceName, const std::string& targetName) override;
  TffResult TableEmpty(TffDatabaseID dbID, TffCursorID cursorID, const std::string& tableName) override;
  TffResult TableOpen(TffDatabaseID dbID, const std::string& tableName, bool forServer, const std::string& indexName,
                      int32_t indexID, TffOpenMode openMode, TffShareMode shareMode, int32_t timeout,
                      TffCursorID& cursorID, TffTableOpenReply& reply) override;
  TffResult TableAddIndex(TffDatabaseID dbID, TffCursorID cursorID, const std::string& tableName,
                          const TffIndexDescriptor& index) override;
  TffResult TableRebuildIndex(TffDatabaseID dbID, const std::string& tableName, const std::string& indexName,
                              int32_t indexID, uint32_t& rebuildID) override;
  TffResult RebuildGetStatus(uint32_t rebuildID, bool& finished, TffResult& taskResult) override;
  TffResult TableGetDictionary(TffDatabaseID dbID, const std::string& tableName,
                               std::unique_ptr<TffDataDictionary>& dictionary) override;
  TffResult TableGetRecCount(TffCursorID cursorID, uint32_t& count) override;
  TffResult TableGetAutoInc(TffCursorID cursorID, uint32_t& value) override;
  TffResult TableSetAutoInc(TffCursorID cursorID, uint32_t value) override;
  TffResult TableLockAcquire(TffCursorID cursorID, TffLockType lockType) override;
  TffResult TableLockRelease(TffCursorID cursorID, bool allLocks) override;
  TffResult TableIsLocked(TffCursorID cursorID, TffLockType lockType, bool& isLocked) override;

  TffResult CursorClose(TffCursorID cursorID) override;
  TffResult CursorSetToBegin(TffCursorID cursorID) override;
  TffResult CursorSetToEnd(TffCursorID cursorID) override;
  TffResult CursorSetTimeout(TffCursorID cursorID, int32_t timeout) override;
  TffResult CursorGetBookmarkSize(TffCursorID cursorID, int32_t& size) override;
  TffResult CursorGetBookmark(TffCursorID cursorID, std::string& bookmark) override;
  TffResult CursorSetToBookmark(TffCursorID cursorID, const std::string& bookmark) override;
  TffResult CursorCompareBookmarks(TffCursorID cursorID, const std::string& a, const std::string& b,
                                   int& result) override;
  TffResult CursorSetToCursor(TffCursorID destination, TffCursorID source) override;
  TffResult CursorSwitchToIndex(TffCursorID cursorID, const std::string& indexName, int32_t indexID,
                                bool positionOnRecord) override;
  TffResult CursorSetToKey(TffCursorID cursorID, TffSearchKeyAction action, bool directKey, int32_t fieldCount,
                           int32_t partialLength, const uint8_t* keyData) override;

  TffResult RecordGet(TffCursorID cursorID, TffLockType lockType, uint8_t* data) override;
  TffResult RecordGetNext(TffCursorID cursorID, TffLockType lockType, uint8_t* data) override;
  TffResult RecordGetPrior(TffCursorID cursorID, TffLockType lockType, uint8_t* data) override;
  TffResult RecordGetForKey(TffCursorID cursorID, bool directKey, int32_t fieldCount, int32_t partialLength,
                            const uint8_t* keyData, uint8_t* data, bool firstCall) override;
  TffResult RecordInsert(TffCursorID cursorID, TffLockType lockType, uint8_t* data) override;
  TffResult RecordModify(TffCursorID cursorID, uint8_t* data, bool releaseLock) override;
  TffResult RecordDelete(TffCursorID cursorID, uint8_t* data) override;
  TffResult RecordRelLock(TffCursorID cursorID, bool allLocks) override;
  TffResult RecordIsLocked(TffCursorID cursorID, TffLockType lockType, bool& isLocked) override;

  TffResult BLOBCreate(TffCursorID cursorID, uint64_t& blobNr) override;
  TffResult BLOBWrite(TffCursorID cursorID, uint64_t blobNr, uint32_t offset, uint32_t length,
                      const uint8_t* data) override;
  TffResult BLOBRead(TffCursorID cursorID, uint64_t blobNr, uint32_t offset, uint32_t length, uint8_t* data,
                     uint32_t& bytesRead) override;
  TffResult BLOBGetLength(TffCursorID cursorID, uint64_t blobNr, uint32_t& length) override;
  TffResult BLOBTruncate(TffCursorID cursorID, uint64_t blobNr, uint32_t length) override;
  TffResult BLOBDelete(TffCursorID cursorID, uint64_t blobNr) override;
  TffResult BLOBFree(TffCursorID cursorID, uint64_t blobNr, bool readOnly) override;

  TffResult SQLAlloc(TffClientID clientID, TffDatabaseID dbID, int32_t timeout, TffSqlStmtID& stmtID) override;
  TffResult SQLPrepare(TffSqlStmtID stmtID, const std::string& text, std::string& reply) override;
  TffResult SQLExec(TffSqlStmtID stmtID, TffOpenMode openMode, TffCursorID& cursorID, std::string& reply) override;
  TffResult SQLFree(TffSqlStmtID stmtID) override;

  // What the SQL engine asks of this engine.
  std::shared_ptr<sql::SqlDatabaseAccess> Database(uint32_t clientId, uint32_t databaseId) override;
  uint32_t OpenResultCursor(uint32_t clientId, uint32_t databaseId, std::unique_ptr<sql::SqlResultTable> result,
                            std::string& reply) override;

  TffResult GetServerDateTime(double& dateTime) override;

  // The folder a database works in (empty for an unknown handle); for the layers above.
  std::string DatabasePath(TffDatabaseID dbID) const;
  // How many calls wait for a record or table lock now (for tests to know a waiter is there).
  int LockWaiters() const { return lockWaiters_.load(); }

  // Table names: 1 to 31 characters, none of " * . / : < > ? \ |.
  static bool IsValidTableName(const std::string& name);

 private:
  struct Client {
    std::string name;
    int32_t timeout = kDefaultTimeout;
    TffSessionID currentSession = 0;
  };
  struct Session {
    TffClientID clientID = 0;
    int32_t timeout = kInheritTimeout;
  };
  // The tables, transactions and databases statements of the SQL engine work through.
  class SqlTable;
  class SqlTransaction;
  class SqlDatabase;

  // The engine's own tables: read (and rewritten) at start, the alias table after every change.
  void LoadConfiguration();
  void SaveAliases();

  TffResult OpenFolder(TffClientID clientID, const std::string& path, TffOpenMode openMode, TffShareMode shareMode,
                       int32_t timeout, TffDatabaseID& dbID);
  void CloseDatabaseLocked(TffDatabaseID dbID);
  void EndTransactionLocked(TffSrDatabase& db);
  uint32_t NextHandle() { return nextHandle_++; }

  // Lookups; each raises the engine's unknown-handle message for a stale handle.
  TffSrDatabase& DatabaseLocked(TffDatabaseID dbID);
  TffSrBaseCursor& CursorLocked(TffCursorID cursorID);
  // A cursor on a table; a query result's cursor is refused as read-only (10763).
  TffSrCursor& TableCursorLocked(TffCursorID cursorID);
  // The running transaction a cursor's reads see (null outside a transaction).
  Transaction* ReadTransaction(const TffSrBaseCursor& cursor);
  // Who owns a cursor's locks: its database's explicit transaction, else the cursor itself.
  LockOwner OwnerOf(const TffSrBaseCursor& cursor);

  // Runs a change in the database's transaction (as a nested level) or an implicit one.
  template <typename Change>
  void RunChange(TffSrDatabase& db, Change&& change);
  // Runs a change whose refusals check finds before apply writes anything (ServerChange.h).
  template <typename Check, typename Apply>
  void RunCheckedChange(TffSrDatabase& db, Check&& check, Apply&& apply);
  std::unique_ptr<Transaction> StartBufferTransaction(TffSrDatabase& db);

  // Tables of a database may be built, emptied, deleted or changed: neither the engine nor the
  // database is read-only.
  bool CanChangeTables(const TffSrDatabase& db) const { return !readOnly_ && db.openMode == omReadWrite; }
  // The checks before a cursor may write (10763, 10245; with onRecord also 8709 and the lock).
  void CheckWritable(TffSrCursor& cursor, bool onRecord);
  // Takes a lock for a cursor, waiting (the cursor's time-out) with the engine's lock let go of,
  // so whoever holds the conflicting lock can release it. A cursor closed meanwhile raises
  // 9990 and gets no lock.
  TffResult AcquireForCursor(TffSrCursor& cursor, const LockResource& resource, LockOwner owner, TffSrLockType type);
  // Gives the record's empty auto-increment fields their numbers and returns the value the
  // file's counter must take once the record is added (0 when none was given).
  uint32_t AssignAutoIncrements(TffSrCursor& cursor, const Transaction& tx, uint8_t* record);
  void CheckRequiredFields(const TffSrCursor& cursor, const uint8_t* record);
  // The table whose BLOBs a cursor reads: its own, or the one a query result came from.
  TableFile& BlobTableLocked(TffSrBaseCursor& cursor);
  // Runs a BLOB change on a writable table cursor.
  template <typename Change>
  TffResult ChangeBlob(TffCursorID cursorID, Change&& change);
  template <typename Check, typename Apply>
  TffResult ChangeBlobChecked(TffCursorID cursorID, Check&& check, Apply&& apply);

  std::string TableKey(const TffSrFolder& folder, const std::string& name) const;
  std::string TablePath(const TffSrFolder& folder, const std::string& name) const;
  std::shared_ptr<TffSrTable> FindTableLocked(const TffSrFolder& folder, const std::string& name);
  std::shared_ptr<TffSrTable> OpenTableLocked(TffSrDatabase& db, const std::string& name);
  // Forgets an unused table object (10031 when a cursor uses it).
  void DropTableLocked(const TffSrFolder& folder, const std::string& name);
  void BuildTableLocked(TffSrDatabase& db, const std::string& name, const TffDataDictionary& dictionary);

  FileSystem& files_;
  BufferManager buffers_;
  mutable EngineMutex lock_;
  std::map<TffClientID, Client> clients_;
  std::map<TffSessionID, Session> sessions_;
  std::map<TffDatabaseID, TffSrDatabase> databases_;
  std::map<std::string, std::shared_ptr<TffSrFolder>> folders_;
  std::map<std::string, std::shared_ptr<TffSrTable>> tables_;
  std::map<TffCursorID, std::unique_ptr<TffSrBaseCursor>> cursors_;
  AliasList aliases_;
  std::string configDir_;
  TffSqlEngine* sqlEngine_ = nullptr;
  TffEngineState state_ = TffEngineState::Stopped;
  bool readOnly_ = false;
  bool autoSaveCfg_ = true;
  uint32_t nextHandle_ = 1;
  std::atomic<int> lockWaiters_{0};

  // Index fills running on worker threads (guarded by their own lock, so polling never waits
  // for a fill).
  struct RebuildTask {
    std::thread worker;
    std::atomic<bool> finished{false};
    TffResult result = res::kOk;
  };
  std::mutex rebuildLock_;
  std::map<uint32_t, std::unique_ptr<RebuildTask>> rebuilds_;
  // Index definitions added but not yet filled: the fill adds them to the file in one transaction.
  std::map<std::string, TffIndexDescriptor> pendingIndexes_;
};

}  // namespace ff
