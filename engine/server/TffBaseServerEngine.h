// The engine interface: every request of the client objects is a call here.
//
// Each data operation takes the handle of the engine object it acts on and returns a 32-bit result
// code (0 = success); data comes back through out-parameters. Exceptions never cross this
// interface: the engine turns them into result codes (GuardedCall). Operations the program does not
// use still exist and answer with a result code.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/common/ResultCodes.h"
#include "engine/server/EngineTypes.h"

namespace ff {

struct TffAlias;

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

  // Server information.
  virtual TffResult GetServerDateTime(double& dateTime) = 0;
};

}  // namespace ff
