// A database: one open folder of table files, reached by alias or by path.
#pragma once

#include <string>

#include "engine/client/TffDBListItem.h"
#include "engine/common/ResultCodes.h"
#include "engine/server/EngineTypes.h"

namespace ff {

class TffSession;
class TffDataDictionary;
class TffBaseServerEngine;

class TffBaseDatabase : public TffDBListItem {
 public:
  TffBaseDatabase();
  ~TffBaseDatabase() override;

  const std::string& DatabaseName() const { return databaseName_; }
  void SetDatabaseName(const std::string& name);
  const std::string& SessionName() const { return sessionName_; }
  void SetSessionName(const std::string& name);
  bool ReadOnly() const { return readOnly_; }
  void bdSetReadOnly(bool readOnly);
  void SetReadOnly(bool readOnly) { bdSetReadOnly(readOnly); }
  bool Exclusive() const { return exclusive_; }
  void SetExclusive(bool exclusive);
  int32_t Timeout() const { return timeout_; }
  void SetTimeout(int32_t timeout);
  bool FailSafe() const { return failSafe_; }
  void SetFailSafe(bool failSafe) { failSafe_ = failSafe; }

  // The time-out in force: this database's, else the session's, else the client's.
  int32_t EffectiveTimeout() const;

  // Closes every dataset of this database; the database stays open.
  void CloseDataSets();

  // Builds a table from a dictionary (which stays the caller's); returns the engine's result.
  TffResult CreateTable(bool overwrite, const std::string& tableName, const TffDataDictionary& dictionary);

  // Whether the database holds a table of that name (opening the database when it is closed).
  bool TableExists(const std::string& tableName);
  // The source table takes the target's place whole, in one step (both must be closed).
  void ReplaceTable(const std::string& sourceName, const std::string& targetName);

  // Explicit transactions (they do not nest).
  void StartTransaction();
  void Commit();
  void Rollback();
  bool InTransaction() const { return inTransaction_; }
  bool TransactionCorrupted() const { return transCorrupted_; }
  void MarkTransactionCorrupted() { transCorrupted_ = true; }

  // Valid while active.
  TffDatabaseID DatabaseID() const { return databaseID_; }
  TffSession& Session() const { return *session_; }
  TffBaseServerEngine& Engine() const;

 protected:
  void dbliOpenPrim() override;
  void dbliClosePrim() override;
  // Opens the engine database for this object's target; the session is open and current.
  virtual void OpenEngineDatabase(TffOpenMode openMode, TffShareMode shareMode, TffDatabaseID& id) = 0;
  void RequireClosed() const;

 private:
  std::string databaseName_;
  std::string sessionName_;
  bool readOnly_ = false;
  bool exclusive_ = false;
  bool failSafe_ = false;
  int32_t timeout_ = kInheritTimeout;
  bool inTransaction_ = false;
  bool transCorrupted_ = false;
  TffDatabaseID databaseID_ = 0;
  TffSession* session_ = nullptr;
};

class TffDatabase : public TffBaseDatabase {
 public:
  const std::string& AliasName() const { return aliasName_; }
  void dcSetAliasName(const std::string& alias);
  void SetAliasName(const std::string& alias) { dcSetAliasName(alias); }

  // True when the alias text is really a path (a colon, a separator, "." or "..").
  static bool IsPath(const std::string& aliasName);

 protected:
  void OpenEngineDatabase(TffOpenMode openMode, TffShareMode shareMode, TffDatabaseID& id) override;

 private:
  std::string aliasName_;
};

}  // namespace ff
