// The engine interface: every request of the client objects is a call here.
//
// Each data operation takes the handle of the engine object it acts on and returns a 32-bit result
// code (0 = success); data comes back through out-parameters. Exceptions never cross this
// interface: the engine turns them into result codes (GuardedCall). Operations the program does not
// use still exist and answer with a result code.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/common/ResultCodes.h"
#include "engine/server/EngineTypes.h"
#include "engine/table/DataDictionary.h"

namespace ff {

struct TffAlias;

// What TableOpen hands back beside the cursor: the table's dictionary and the index opened.
struct TffTableOpenReply {
  std::unique_ptr<TffDataDictionary> dictionary;
  int32_t indexID = 0;
};

enum class TffEngineState { Stopped, Started };

class TffBaseServerEngine {
 public:
  virtual ~TffBaseServerEngine() = default;

  // Housekeeping.
  virtual bool bseGetReadOnly() const = 0;
  virtual void bseSetReadOnly(bool readOnly) = 0;
  virtual bool bseGetAutoSaveCfg() const = 0;
  virtual void bseSetAutoSaveCfg(bool autoSave) = 0;
  virtual TffEngineState State() const = 0;
  virtual void Startup() = 0;
  virtual void Shutdown() = 0;

  // Transactions.
  virtual TffResult TransactionStart(TffDatabaseID db, bool failSafe) = 0;
  virtual TffResult TransactionCommit(TffDatabaseID db) = 0;
  virtual TffResult TransactionRollback(TffDatabaseID db) = 0;

  // Clients and sessions.
  virtual TffResult ClientAdd(TffClientID& clientID, const std::string& clientName, int32_t timeout) = 0;
  virtual TffResult ClientRemove(TffClientID clientID) = 0;
  virtual TffResult ClientSetTimeout(TffClientID clientID, int32_t timeout) = 0;
  virtual TffResult SessionAdd(TffClientID clientID, int32_t timeout, TffSessionID& sessionID) = 0;
  virtual TffResult SessionRemove(TffClientID clientID, TffSessionID sessionID) = 0;
  virtual TffResult SessionCount(TffClientID clientID, int& count) = 0;
  virtual TffResult SessionGetCurrent(TffClientID clientID, TffSessionID& sessionID) = 0;
  virtual TffResult SessionSetCurrent(TffClientID clientID, TffSessionID sessionID) = 0;
  virtual TffResult SessionSetTimeout(TffClientID clientID, TffSessionID sessionID, int32_t timeout) = 0;
  virtual TffResult SessionCloseInactiveTables(TffClientID clientID) = 0;

  // Aliases and databases.
  virtual TffResult DatabaseAddAlias(const std::string& alias, const std::string& path, bool checkSpace,
                                     TffClientID clientID) = 0;
  virtual TffResult DatabaseDeleteAlias(const std::string& alias, TffClientID clientID) = 0;
  virtual TffResult DatabaseAliasList(std::vector<TffAlias>& aliases, TffClientID clientID) = 0;
  virtual TffResult DatabaseGetAliasPath(const std::string& alias, std::string& path, TffClientID clientID) = 0;
  virtual TffResult DatabaseChgAliasPath(const std::string& alias, const std::string& newPath, bool checkSpace,
                                         TffClientID clientID) = 0;
  virtual TffResult DatabaseOpen(TffClientID clientID, const std::string& alias, TffOpenMode openMode,
                                 TffShareMode shareMode, int32_t timeout, TffDatabaseID& dbID) = 0;
  virtual TffResult DatabaseOpenNoAlias(TffClientID clientID, const std::string& path, TffOpenMode openMode,
                                        TffShareMode shareMode, int32_t timeout, TffDatabaseID& dbID) = 0;
  virtual TffResult DatabaseClose(TffDatabaseID dbID) = 0;
  virtual TffResult DatabaseSetTimeout(TffDatabaseID dbID, int32_t timeout) = 0;
  virtual TffResult DatabaseGetFreeSpace(TffDatabaseID dbID, int64_t& freeSpace) = 0;
  virtual TffResult DatabaseTableExists(TffDatabaseID dbID, const std::string& tableName, bool& exists) = 0;
  virtual TffResult DatabaseTableList(TffDatabaseID dbID, const std::string& mask,
                                      std::vector<std::string>& tables) = 0;

  // Tables.
  virtual TffResult TableBuild(TffDatabaseID dbID, bool overwrite, const std::string& tableName, bool forServer,
                               const TffDataDictionary& dictionary) = 0;
  virtual TffResult TableDelete(TffDatabaseID dbID, const std::string& tableName) = 0;
  // The source table's file takes the target's name in one step, replacing the target's (both
  // closed); 10039 for an invalid name, 10031 while either is open, 10024 without a source.
  virtual TffResult TableReplace(TffDatabaseID dbID, const std::string& sourceName, const std::string& targetName) = 0;
  virtual TffResult TableEmpty(TffDatabaseID dbID, TffCursorID cursorID, const std::string& tableName) = 0;
  virtual TffResult TableOpen(TffDatabaseID dbID, const std::string& tableName, bool forServer,
                              const std::string& indexName, int32_t indexID, TffOpenMode openMode,
                              TffShareMode shareMode, int32_t timeout, TffCursorID& cursorID,
                              TffTableOpenReply& reply) = 0;
  // Adds an index (empty) to a table's dictionary and index header; TableRebuildIndex then fills
  // it on a worker thread, whose status RebuildGetStatus reports until it is finished.
  virtual TffResult TableAddIndex(TffDatabaseID dbID, TffCursorID cursorID, const std::string& tableName,
                                  const TffIndexDescriptor& index) = 0;
  virtual TffResult TableRebuildIndex(TffDatabaseID dbID, const std::string& tableName, const std::string& indexName,
                                      int32_t indexID, uint32_t& rebuildID) = 0;
  virtual TffResult RebuildGetStatus(uint32_t rebuildID, bool& finished, TffResult& taskResult) = 0;
  virtual TffResult TableGetDictionary(TffDatabaseID dbID, const std::string& tableName,
                                       std::unique_ptr<TffDataDictionary>& dictionary) = 0;
  virtual TffResult TableGetRecCount(TffCursorID cursorID, uint32_t& count) = 0;
  virtual TffResult TableGetAutoInc(TffCursorID cursorID, uint32_t& value) = 0;
  virtual TffResult TableSetAutoInc(TffCursorID cursorID, uint32_t value) = 0;
  virtual TffResult TableLockAcquire(TffCursorID cursorID, TffLockType lockType) = 0;
  virtual TffResult TableLockRelease(TffCursorID cursorID, bool allLocks) = 0;
  virtual TffResult TableIsLocked(TffCursorID cursorID, TffLockType lockType, bool& isLocked) = 0;

  // Cursors.
  virtual TffResult CursorClose(TffCursorID cursorID) = 0;
  virtual TffResult CursorSetToBegin(TffCursorID cursorID) = 0;
  virtual TffResult CursorSetToEnd(TffCursorID cursorID) = 0;
  virtual TffResult CursorSetTimeout(TffCursorID cursorID, int32_t timeout) = 0;
  virtual TffResult CursorGetBookmarkSize(TffCursorID cursorID, int32_t& size) = 0;
  virtual TffResult CursorGetBookmark(TffCursorID cursorID, std::string& bookmark) = 0;
  virtual TffResult CursorSetToBookmark(TffCursorID cursorID, const std::string& bookmark) = 0;
  virtual TffResult CursorCompareBookmarks(TffCursorID cursorID, const std::string& a, const std::string& b,
                                           int& result) = 0;
  virtual TffResult CursorSetToCursor(TffCursorID destination, TffCursorID source) = 0;
  virtual TffResult CursorSwitchToIndex(TffCursorID cursorID, const std::string& indexName, int32_t indexID,
                                        bool positionOnRecord) = 0;
  virtual TffResult CursorSetToKey(TffCursorID cursorID, TffSearchKeyAction action, bool directKey, int32_t fieldCount,
                                   int32_t partialLength, const uint8_t* keyData) = 0;

  // Records (buffers are the dictionary's record length).
  virtual TffResult RecordGet(TffCursorID cursorID, TffLockType lockType, uint8_t* data) = 0;
  virtual TffResult RecordGetNext(TffCursorID cursorID, TffLockType lockType, uint8_t* data) = 0;
  virtual TffResult RecordGetPrior(TffCursorID cursorID, TffLockType lockType, uint8_t* data) = 0;
  virtual TffResult RecordGetForKey(TffCursorID cursorID, bool directKey, int32_t fieldCount, int32_t partialLength,
                                    const uint8_t* keyData, uint8_t* data, bool firstCall) = 0;
  virtual TffResult RecordInsert(TffCursorID cursorID, TffLockType lockType, uint8_t* data) = 0;
  virtual TffResult RecordModify(TffCursorID cursorID, uint8_t* data, bool releaseLock) = 0;
  virtual TffResult RecordDelete(TffCursorID cursorID, uint8_t* data) = 0;
  virtual TffResult RecordRelLock(TffCursorID cursorID, bool allLocks) = 0;
  virtual TffResult RecordIsLocked(TffCursorID cursorID, TffLockType lockType, bool& isLocked) = 0;

  // BLOBs of a cursor's table (a query result's cursor reads those of the table it came from).
  // Changes run in the database's transaction, or an implicit one when none is running.
  virtual TffResult BLOBCreate(TffCursorID cursorID, uint64_t& blobNr) = 0;
  virtual TffResult BLOBWrite(TffCursorID cursorID, uint64_t blobNr, uint32_t offset, uint32_t length,
                              const uint8_t* data) = 0;
  virtual TffResult BLOBRead(TffCursorID cursorID, uint64_t blobNr, uint32_t offset, uint32_t length, uint8_t* data,
                             uint32_t& bytesRead) = 0;
  virtual TffResult BLOBGetLength(TffCursorID cursorID, uint64_t blobNr, uint32_t& length) = 0;
  virtual TffResult BLOBTruncate(TffCursorID cursorID, uint64_t blobNr, uint32_t length) = 0;
  virtual TffResult BLOBDelete(TffCursorID cursorID, uint64_t blobNr) = 0;
  // Done with a BLOB: one left empty by a writer is deleted and the answer is 13058, so the
  // caller sets its field null.
  virtual TffResult BLOBFree(TffCursorID cursorID, uint64_t blobNr, bool readOnly) = 0;

  // SQL (answered by the attached SQL engine; 15522 without one). A failure's text comes back in
  // reply as a 32-bit length and the text.
  virtual TffResult SQLAlloc(TffClientID clientID, TffDatabaseID dbID, int32_t timeout, TffSqlStmtID& stmtID) = 0;
  virtual TffResult SQLPrepare(TffSqlStmtID stmtID, const std::string& text, std::string& reply) = 0;
  virtual TffResult SQLExec(TffSqlStmtID stmtID, TffOpenMode openMode, TffCursorID& cursorID, std::string& reply) = 0;
  virtual TffResult SQLFree(TffSqlStmtID stmtID) = 0;

  // Server information.
  virtual TffResult GetServerDateTime(double& dateTime) = 0;
};

}  // namespace ff
