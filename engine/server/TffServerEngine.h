// The in-process engine: clients, sessions, aliases, folders and databases.
//
// Object lists are guarded by one reader-writer lock; handles are never reused within a run, so a
// stale handle is always refused (9990) rather than reaching another object.
#pragma once

#include <map>
#include <memory>
#include <shared_mutex>
#include <string>

#include "engine/server/AliasList.h"
#include "engine/server/TffBaseServerEngine.h"

namespace ff {

class TffSqlEngine;

// One per database folder path, shared by every database that opens the path.
struct TffSrFolder {
  std::string path;     // full path as opened
  std::string key;      // the path upper-cased: folders are kept once per path
  int databaseCount = 0;
};

struct TffSrDatabase {
  TffClientID clientID = 0;
  TffSessionID sessionID = 0;
  std::shared_ptr<TffSrFolder> folder;
  TffOpenMode openMode = omReadWrite;
  TffShareMode shareMode = smShared;
  int32_t timeout = kDefaultTimeout;
};

class TffServerEngine : public TffBaseServerEngine {
 public:
  TffServerEngine();
  ~TffServerEngine() override;

  // The folder of the engine's own tables (the alias table); the program's data root.
  void SetConfigDir(const std::string& folder) { configDir_ = folder; }
  const std::string& ConfigDir() const { return configDir_; }

  void SetSQLEngine(TffSqlEngine* engine) { sqlEngine_ = engine; }
  TffSqlEngine* SQLEngine() const { return sqlEngine_; }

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
  TffResult DatabaseOpen(TffClientID clientID, const std::string& alias, TffOpenMode openMode,
                         TffShareMode shareMode, int32_t timeout, TffDatabaseID& dbID) override;
  TffResult DatabaseOpenNoAlias(TffClientID clientID, const std::string& path, TffOpenMode openMode,
                                TffShareMode shareMode, int32_t timeout, TffDatabaseID& dbID) override;
  TffResult DatabaseClose(TffDatabaseID dbID) override;
  TffResult DatabaseSetTimeout(TffDatabaseID dbID, int32_t timeout) override;
  TffResult DatabaseGetFreeSpace(TffDatabaseID dbID, int64_t& freeSpace) override;
  TffResult DatabaseTableExists(TffDatabaseID dbID, const std::string& tableName, bool& exists) override;
  TffResult DatabaseTableList(TffDatabaseID dbID, const std::string& mask, std::vector<std::string>& tables) override;

  TffResult GetServerDateTime(double& dateTime) override;

  // The folder a database works in (empty for an unknown handle); for the layers above.
  std::string DatabasePath(TffDatabaseID dbID) const;

 protected:
  AliasList& Aliases() { return aliases_; }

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

  TffResult OpenFolder(TffClientID clientID, const std::string& path, TffOpenMode openMode,
                       TffShareMode shareMode, int32_t timeout, TffDatabaseID& dbID);
  void CloseDatabaseLocked(TffDatabaseID dbID);
  uint32_t NextHandle() { return nextHandle_++; }

  mutable std::shared_mutex lock_;
  std::map<TffClientID, Client> clients_;
  std::map<TffSessionID, Session> sessions_;
  std::map<TffDatabaseID, TffSrDatabase> databases_;
  std::map<std::string, std::shared_ptr<TffSrFolder>> folders_;
  AliasList aliases_;
  std::string configDir_;
  TffSqlEngine* sqlEngine_ = nullptr;
  TffEngineState state_ = TffEngineState::Stopped;
  bool readOnly_ = false;
  bool autoSaveCfg_ = false;
  uint32_t nextHandle_ = 1;
};

}  // namespace ff
