/*
 * Opens a database on the engine through the session registered under its session name, then
 * passes table and transaction calls on with the engine's database ID. Opening works from the
 * owner down: the session first, then OpenEngineDatabase, which TffDatabase implements by alias or
 * by path. Closing runs the other way: datasets, a pending transaction, then the engine database.
 * Engine() and Session() go through session_, which is null while the database is closed, so calls
 * that need the engine open the database first or require it to be open already.
 */
#include "engine/client/TffDatabase.h"

#include "engine/client/ClientRegistry.h"
#include "engine/client/TffSession.h"
#include "engine/common/Exceptions.h"
#include "engine/server/TffBaseServerEngine.h"
#include "platform/ErrorLog.h"

namespace ff {

TffBaseDatabase::TffBaseDatabase() { ClientRegistry::Instance().Add(this); }

TffBaseDatabase::~TffBaseDatabase() {
  try {
    Close();
  } catch (...) {
    platform::LogCurrentError("closing a database");
    // Destruction cannot report; the session's removal frees the engine side.
  }
  ClientRegistry::Instance().Remove(this);
}

void TffBaseDatabase::RequireClosed() const {
  if (Active()) Ffdbbase::Check(res::kDsDatabaseOpen);
}

void TffBaseDatabase::SetDatabaseName(const std::string& name) {
  RequireClosed();
  databaseName_ = name;
}

void TffBaseDatabase::SetSessionName(const std::string& name) {
  RequireClosed();
  sessionName_ = name;
}

// Turning the flag on also marks the registered datasets of this database read-only. Turning it
// off leaves them as they are, so each must be made writable again by itself.
void TffBaseDatabase::bdSetReadOnly(bool readOnly) {
  RequireClosed();
  readOnly_ = readOnly;
  if (readOnly)
    for (TffDataSetLink* dataset : ClientRegistry::Instance().DataSetsOf(sessionName_, databaseName_))
      dataset->SetReadOnlyFromDatabase(true);
}

void TffBaseDatabase::SetExclusive(bool exclusive) {
  RequireClosed();
  exclusive_ = exclusive;
}

void TffBaseDatabase::SetTimeout(int32_t timeout) {
  timeout_ = timeout;
  // An open database sends the resolved value, so setting kInheritTimeout here passes on the
  // session's time-out and not the marker.
  if (Active()) Ffdbbase::Check(Engine().DatabaseSetTimeout(databaseID_, EffectiveTimeout()));
}

int32_t TffBaseDatabase::EffectiveTimeout() const {
  if (timeout_ != kInheritTimeout) return timeout_;
  // A closed database has no session_ yet, so the session is looked up by name; if none is
  // registered, kDefaultTimeout applies.
  TffSession* session = session_ ? session_ : ClientRegistry::Instance().FindSession(sessionName_);
  return session ? session->EffectiveTimeout() : kDefaultTimeout;
}

TffBaseServerEngine& TffBaseDatabase::Engine() const { return session_->Engine(); }

void TffBaseDatabase::CloseDataSets() {
  for (TffDataSetLink* dataset : ClientRegistry::Instance().DataSetsOf(sessionName_, databaseName_))
    dataset->CloseForOwner();
}

// A failure of the build comes back as the result for the caller to judge, while a failure to open
// the database still raises.
TffResult TffBaseDatabase::CreateTable(bool overwrite, const std::string& tableName,
                                       const TffDataDictionary& dictionary) {
  Open();
  return Engine().TableBuild(databaseID_, overwrite, tableName, false, dictionary);
}

bool TffBaseDatabase::TableExists(const std::string& tableName) {
  Open();
  bool exists = false;
  Ffdbbase::Check(Engine().DatabaseTableExists(databaseID_, tableName, exists));
  return exists;
}

void TffBaseDatabase::ReplaceTable(const std::string& sourceName, const std::string& targetName) {
  Open();
  Ffdbbase::Check(Engine().TableReplace(databaseID_, sourceName, targetName));
}

void TffBaseDatabase::dbliOpenPrim() {
  if (databaseName_.empty()) Ffdbbase::RaiseDatasetError(res::kDsNameNotSpecified, {"DatabaseName"});
  if (sessionName_.empty()) Ffdbbase::Check(res::kDsNoOwnerName);
  TffSession* session = ClientRegistry::Instance().FindSession(sessionName_);
  if (session == nullptr) Ffdbbase::Check(res::kDsNoOwnerName);
  session->Open();
  // Must be set before the try block, because Engine() and Session() both dereference it. A failed
  // open sets it back to null, but the session itself stays open.
  session_ = session;
  try {
    // The engine's open calls take a client ID and no session ID, so the session is made current
    // first.
    Ffdbbase::Check(Engine().SessionSetCurrent(session->ClientID(), session->SessionID()));
    OpenEngineDatabase(readOnly_ ? omReadOnly : omReadWrite, exclusive_ ? smExclusive : smShared, databaseID_);
  } catch (...) {
    session_ = nullptr;
    throw;
  }
}

void TffBaseDatabase::dbliClosePrim() {
  CloseDataSets();
  if (inTransaction_) {
    // The rollback's result is ignored so that the close still goes ahead.
    Engine().TransactionRollback(databaseID_);
    inTransaction_ = transCorrupted_ = false;
  }
  // The result is held back until the fields are cleared, so a close that the engine refuses still
  // leaves this object detached before the error is raised.
  TffResult result = Engine().DatabaseClose(databaseID_);
  databaseID_ = 0;
  session_ = nullptr;
  Ffdbbase::Check(result);
}

void TffBaseDatabase::StartTransaction() {
  Open();
  if (inTransaction_) Ffdbbase::Check(res::kTransactionActive);
  Ffdbbase::Check(Engine().TransactionStart(databaseID_, failSafe_));
  inTransaction_ = true;
  transCorrupted_ = false;
}

void TffBaseDatabase::Commit() {
  // A corrupted transaction is rolled back and never committed. The caller gets
  // kTransactionCorrupt even when the rollback succeeds, and so learns that the changes are gone.
  if (transCorrupted_) {
    Rollback();
    Ffdbbase::Check(res::kTransactionCorrupt);
  }
  TffResult result = Engine().TransactionCommit(databaseID_);
  inTransaction_ = transCorrupted_ = false;
  Ffdbbase::Check(result);
}

void TffBaseDatabase::Rollback() {
  TffResult result = Engine().TransactionRollback(databaseID_);
  inTransaction_ = transCorrupted_ = false;
  Ffdbbase::Check(result);
}

// "C:\data", "data/may" and ".." count as paths, while "Sales" is an alias. An empty name is no
// path either and goes to the engine as an alias.
bool TffDatabase::IsPath(const std::string& aliasName) {
  return aliasName.find_first_of(":\\/") != std::string::npos || aliasName == "." || aliasName == "..";
}

void TffDatabase::dcSetAliasName(const std::string& alias) {
  RequireClosed();
  aliasName_ = alias;
}

void TffDatabase::OpenEngineDatabase(TffOpenMode openMode, TffShareMode shareMode, TffDatabaseID& id) {
  TffSession& session = Session();
  if (IsPath(aliasName_))
    Ffdbbase::Check(
        Engine().DatabaseOpenNoAlias(session.ClientID(), aliasName_, openMode, shareMode, EffectiveTimeout(), id));
  else
    Ffdbbase::Check(Engine().DatabaseOpen(session.ClientID(), aliasName_, openMode, shareMode, EffectiveTimeout(), id));
}

}  // namespace ff
