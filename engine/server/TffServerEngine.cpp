/*
 * Carries out the engine's start and stop, its client, session, alias and database requests, and
 * the folder queries made through a database handle. Clients own sessions, and databases record
 * the client and session they were opened under, so removing either owner closes its databases
 * first. Every database open ends in OpenFolder and every single close in CloseDatabaseLocked;
 * between them they keep the count of databases per folder that decides when a folder object and
 * its idle tables go. The object maps are shared state under lock_, and methods whose names end in
 * Locked expect the caller to hold it.
 */
#include "engine/server/TffServerEngine.h"

#include <chrono>
#include <mutex>

#include "engine/common/ResultTranslation.h"
#include "platform/PathResolver.h"

namespace ff {

namespace {

// True for an empty name too, so an empty alias is answered with kNameTooLong.
bool NameTooLong(const std::string& name) { return name.empty() || name.size() > kMaxNameLength; }

}  // namespace

TffServerEngine::TffServerEngine(FileSystem& files) : files_(files) {}

TffServerEngine::~TffServerEngine() { Shutdown(); }

// Without a configuration folder nothing is loaded and the engine starts with the aliases it
// already holds.
void TffServerEngine::Startup() {
  if (!configDir_.empty()) LoadConfiguration();
  state_ = TffEngineState::Started;
}

// Also run by the destructor; a repeated call finds the maps empty and only sets the state again.
// nextHandle_ is not reset, so handles from before a restart stay unknown afterwards.
void TffServerEngine::Shutdown() {
  {
    // Index fills finish before the tables they work on go.
    std::lock_guard tasks(rebuildLock_);
    // The fills are joined before lock_ is taken, because a fill lets go of that lock and takes it
    // again between its steps; joining while holding it could wait forever.
    for (auto& [id, task] : rebuilds_)
      if (task->worker.joinable()) task->worker.join();
    rebuilds_.clear();
  }
  std::lock_guard guard(lock_);
  // Running transactions are rolled back: nothing uncommitted reaches the files.
  for (auto& [id, db] : databases_)
    if (db.transaction) EndTransactionLocked(db);
  // Users go before what they use: cursors, then tables, then databases. Tables and databases both
  // hold shared pointers to folders, so folders_ is cleared after them.
  cursors_.clear();
  tables_.clear();
  databases_.clear();
  folders_.clear();
  sessions_.clear();
  clients_.clear();
  state_ = TffEngineState::Stopped;
}

TffResult TffServerEngine::ClientAdd(TffClientID& clientID, const std::string& clientName, int32_t timeout) {
  return GuardedCall([&] {
    std::lock_guard guard(lock_);
    clientID = NextHandle();
    // The last value is the current session; 0 means none, which is unambiguous because handles
    // start at 1.
    clients_[clientID] = {clientName, timeout, 0};
    return res::kOk;
  });
}

TffResult TffServerEngine::ClientRemove(TffClientID clientID) {
  std::lock_guard guard(lock_);
  if (!clients_.count(clientID)) return res::kInvalidHandle;
  for (auto it = databases_.begin(); it != databases_.end();) {
    // The successor is taken first because CloseDatabaseLocked erases the current element, which
    // invalidates only that element's iterator in a map.
    auto next = std::next(it);
    if (it->second.clientID == clientID) CloseDatabaseLocked(it->first);
    it = next;
  }
  std::erase_if(sessions_, [&](const auto& s) { return s.second.clientID == clientID; });
  clients_.erase(clientID);
  return res::kOk;
}

TffResult TffServerEngine::ClientSetTimeout(TffClientID clientID, int32_t timeout) {
  std::lock_guard guard(lock_);
  auto it = clients_.find(clientID);
  if (it == clients_.end()) return res::kInvalidHandle;
  it->second.timeout = timeout;
  return res::kOk;
}

TffResult TffServerEngine::SessionAdd(TffClientID clientID, int32_t timeout, TffSessionID& sessionID) {
  std::lock_guard guard(lock_);
  auto client = clients_.find(clientID);
  if (client == clients_.end()) return res::kInvalidHandle;
  sessionID = NextHandle();
  sessions_[sessionID] = {clientID, timeout};
  // Only a client without a current session gets the new one as current: with sessions 2 and 3
  // added in turn, 2 stays current until SessionSetCurrent or its removal.
  if (client->second.currentSession == 0) client->second.currentSession = sessionID;
  return res::kOk;
}

TffResult TffServerEngine::SessionRemove(TffClientID clientID, TffSessionID sessionID) {
  std::lock_guard guard(lock_);
  auto it = sessions_.find(sessionID);
  // Another client's session is refused with the same code as an unknown one.
  if (it == sessions_.end() || it->second.clientID != clientID) return res::kInvalidHandle;
  for (auto db = databases_.begin(); db != databases_.end();) {
    auto next = std::next(db);
    if (db->second.sessionID == sessionID) CloseDatabaseLocked(db->first);
    db = next;
  }
  sessions_.erase(it);
  auto client = clients_.find(clientID);
  // No other session is promoted. Until one is set or added, databases the client opens carry
  // session 0, so they are closed by their own handle or with the client, not by SessionRemove.
  if (client != clients_.end() && client->second.currentSession == sessionID) client->second.currentSession = 0;
  return res::kOk;
}

TffResult TffServerEngine::SessionCount(TffClientID clientID, int& count) {
  std::lock_guard guard(lock_);
  if (!clients_.count(clientID)) return res::kInvalidHandle;
  count = 0;
  for (const auto& [id, s] : sessions_)
    if (s.clientID == clientID) ++count;
  return res::kOk;
}

TffResult TffServerEngine::SessionGetCurrent(TffClientID clientID, TffSessionID& sessionID) {
  std::lock_guard guard(lock_);
  auto client = clients_.find(clientID);
  if (client == clients_.end()) return res::kInvalidHandle;
  sessionID = client->second.currentSession;
  return res::kOk;
}

TffResult TffServerEngine::SessionSetCurrent(TffClientID clientID, TffSessionID sessionID) {
  std::lock_guard guard(lock_);
  auto client = clients_.find(clientID);
  auto session = sessions_.find(sessionID);
  if (client == clients_.end() || session == sessions_.end() || session->second.clientID != clientID)
    return res::kInvalidHandle;
  client->second.currentSession = sessionID;
  return res::kOk;
}

TffResult TffServerEngine::SessionSetTimeout(TffClientID clientID, TffSessionID sessionID, int32_t timeout) {
  std::lock_guard guard(lock_);
  auto session = sessions_.find(sessionID);
  if (session == sessions_.end() || session->second.clientID != clientID) return res::kInvalidHandle;
  session->second.timeout = timeout;
  return res::kOk;
}

// The client only has to exist: unused tables of every folder are considered, not just those in
// folders this client has open.
TffResult TffServerEngine::SessionCloseInactiveTables(TffClientID clientID) {
  std::lock_guard guard(lock_);
  if (!clients_.count(clientID)) return res::kInvalidHandle;
  // Tables with changes in a running transaction stay: their copies refer to the open files.
  std::erase_if(tables_, [&](const auto& t) {
    if (t.second->cursorCount != 0) return false;
    for (const auto& [id, db] : databases_)
      if (db.transaction && db.folder == t.second->folder) return false;
    return true;
  });
  return res::kOk;
}

TffResult TffServerEngine::DatabaseAddAlias(const std::string& alias, const std::string& path, bool checkSpace,
                                            TffClientID) {
  return GuardedCall([&] {
    if (NameTooLong(alias) || path.size() > kMaxPathLength) return res::kNameTooLong;
    TffResult result = aliases_.Add(alias, path, checkSpace);
    if (result == res::kOk) SaveAliases();
    return result;
  });
}

TffResult TffServerEngine::DatabaseDeleteAlias(const std::string& alias, TffClientID) {
  return GuardedCall([&] {
    TffResult result = aliases_.Remove(alias);
    if (result == res::kOk) SaveAliases();
    return result;
  });
}

TffResult TffServerEngine::DatabaseAliasList(std::vector<TffAlias>& aliases, TffClientID) {
  return GuardedCall([&] {
    aliases = aliases_.All();
    return res::kOk;
  });
}

TffResult TffServerEngine::DatabaseGetAliasPath(const std::string& alias, std::string& path, TffClientID) {
  auto found = aliases_.Find(alias);
  if (!found) return res::kUnknownDatabase;
  path = found->path;
  return res::kOk;
}

TffResult TffServerEngine::DatabaseChgAliasPath(const std::string& alias, const std::string& newPath, bool checkSpace,
                                                TffClientID) {
  return GuardedCall([&] {
    TffResult result = aliases_.Remove(alias);
    if (result != res::kOk) return result;
    result = aliases_.Add(alias, newPath, checkSpace);
    SaveAliases();
    return result;
  });
}

TffResult TffServerEngine::DatabaseOpen(TffClientID clientID, const std::string& alias, TffOpenMode openMode,
                                        TffShareMode shareMode, int32_t timeout, TffDatabaseID& dbID) {
  auto found = aliases_.Find(alias);
  if (!found) return res::kUnknownDatabase;
  return OpenFolder(clientID, found->path, openMode, shareMode, timeout, dbID);
}

TffResult TffServerEngine::DatabaseOpenNoAlias(TffClientID clientID, const std::string& path, TffOpenMode openMode,
                                               TffShareMode shareMode, int32_t timeout, TffDatabaseID& dbID) {
  return OpenFolder(clientID, AliasList::FullPath(path), openMode, shareMode, timeout, dbID);
}

// The resolved path is the folder's identity: the share check compares it and folders_ is keyed by
// it, so different spellings that resolve alike share one TffSrFolder.
TffResult TffServerEngine::OpenFolder(TffClientID clientID, const std::string& path, TffOpenMode openMode,
                                      TffShareMode shareMode, int32_t timeout, TffDatabaseID& dbID) {
  return GuardedCall([&] {
    std::string resolved = platform::ResolvePath(path, NamesOf(files_));
    if (!files_.IsFolder(resolved)) return res::kDirectoryMissing;
    std::lock_guard guard(lock_);
    auto client = clients_.find(clientID);
    if (client == clients_.end()) return res::kInvalidHandle;
    // A read-only engine does not refuse a read-write open; it lowers the mode, and
    // CanChangeTables then says no for this database.
    if (openMode == omReadWrite && readOnly_) openMode = omReadOnly;
    TffSessionID sessionID = client->second.currentSession;

    // Rule: another client's or session's database on the same folder excludes an exclusive open,
    // and an exclusive one excludes every other.
    for (const auto& [id, db] : databases_) {
      if (db.folder->Path() != resolved) continue;
      // The same client and session may open a folder again even exclusively. If session 2 holds
      // it exclusively, a second open under session 2 passes, while one under session 3 gets
      // kNoExclusiveUse.
      bool other = db.clientID != clientID || db.sessionID != sessionID;
      if (other && (db.shareMode == smExclusive || shareMode == smExclusive)) return res::kNoExclusiveUse;
    }
    auto& folder = folders_[resolved];
    if (!folder) folder = std::make_shared<TffSrFolder>(files_, resolved, readOnly_);
    // Counted only after every refusal above, so a refused open leaves no count behind.
    // CloseDatabaseLocked takes it back.
    ++folder->databaseCount;
    dbID = NextHandle();
    TffSrDatabase& db = databases_[dbID];
    db.clientID = clientID;
    db.sessionID = sessionID;
    db.folder = folder;
    db.openMode = openMode;
    db.shareMode = shareMode;
    db.timeout = timeout;
    return res::kOk;
  });
}

// The caller holds lock_. An unknown handle is ignored, so callers that must report one check
// first.
void TffServerEngine::CloseDatabaseLocked(TffDatabaseID dbID) {
  auto it = databases_.find(dbID);
  if (it == databases_.end()) return;
  TffSrDatabase& db = it->second;
  // The transaction ends while the database's cursors and tables are still in place.
  if (db.transaction) EndTransactionLocked(db);
  for (auto cursor = cursors_.begin(); cursor != cursors_.end();) {
    auto next = std::next(cursor);
    if (cursor->second->Database() == dbID) CursorClose(cursor->first);
    cursor = next;
  }
  // A copy keeps the folder alive: erasing the entry destroys db and its pointer, yet the count
  // and path are needed below.
  std::shared_ptr<TffSrFolder> folder = db.folder;
  databases_.erase(it);
  // With two databases on one folder, the first close takes the count from 2 to 1 and leaves its
  // tables open; the second reaches 0 and drops the folder.
  if (--folder->databaseCount == 0) {
    // The folder goes when no database uses it: its tables close and its counters are written.
    std::erase_if(tables_, [&](const auto& t) { return t.second->folder == folder && t.second->cursorCount == 0; });
    folders_.erase(folder->Path());
  }
}

TffResult TffServerEngine::DatabaseClose(TffDatabaseID dbID) {
  std::lock_guard guard(lock_);
  if (!databases_.count(dbID)) return res::kInvalidHandle;
  CloseDatabaseLocked(dbID);
  return res::kOk;
}

TffResult TffServerEngine::DatabaseSetTimeout(TffDatabaseID dbID, int32_t timeout) {
  std::lock_guard guard(lock_);
  auto it = databases_.find(dbID);
  if (it == databases_.end()) return res::kInvalidHandle;
  it->second.timeout = timeout;
  return res::kOk;
}

TffResult TffServerEngine::DatabaseGetFreeSpace(TffDatabaseID dbID, int64_t& freeSpace) {
  // DatabasePath releases lock_ on return, so the file system is asked without holding up other
  // calls. An empty path stands for an unknown handle.
  std::string path = DatabasePath(dbID);
  if (path.empty()) return res::kInvalidHandle;
  uint64_t bytes = files_.FreeSpace(path);
  // Capped, since a count of 2^63 bytes or more would turn negative in the signed result.
  freeSpace = bytes > uint64_t(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(bytes);
  return res::kOk;
}

TffResult TffServerEngine::DatabaseTableExists(TffDatabaseID dbID, const std::string& tableName, bool& exists) {
  return GuardedCall([&] {
    std::string path = DatabasePath(dbID);
    if (path.empty()) return res::kInvalidHandle;
    // The match ignores case, so "orders" finds ORDERS.FF2. A missing table is a success with
    // exists false.
    exists = platform::FindEntryNoCase(path, tableName + ".FF2", NamesOf(files_)).has_value();
    return res::kOk;
  });
}

TffResult TffServerEngine::DatabaseTableList(TffDatabaseID dbID, const std::string& mask,
                                             std::vector<std::string>& tables) {
  return GuardedCall([&] {
    std::string path = DatabasePath(dbID);
    if (path.empty()) return res::kInvalidHandle;
    tables.clear();
    for (const std::string& name : files_.List(path)) {
      // The length test keeps the subtraction from wrapping below zero on short names and skips a
      // file called just ".FF2". "Customer.ff2" has 12 characters and yields the 8 of "Customer".
      if (name.size() <= 4 || !platform::SameNameNoCase(name.substr(name.size() - 4), ".FF2")) continue;
      std::string table = name.substr(0, name.size() - 4);
      // Only an empty mask or a lone * selects every table; anything else is compared as a whole
      // name, ignoring case.
      if (mask.empty() || mask == "*" || platform::SameNameNoCase(mask, table)) tables.push_back(table);
    }
    return res::kOk;
  });
}

TffResult TffServerEngine::GetServerDateTime(double& dateTime) {
  using namespace std::chrono;
  // The class library's date-time: days since 30 December 1899, with the time as fraction.
  double unixDays = duration<double>(system_clock::now().time_since_epoch()).count() / 86400.0;
  // 25569 is the number of days from 30 December 1899 to 1 January 1970. Noon UTC on 2 January
  // 1970 is 129600 seconds, or 1.5 days, giving 25570.5; no time-zone shift is applied.
  dateTime = unixDays + 25569.0;
  return res::kOk;
}

// Returns a copy made under the lock, so the text stays valid if the database is closed right
// after.
std::string TffServerEngine::DatabasePath(TffDatabaseID dbID) const {
  std::lock_guard guard(lock_);
  auto it = databases_.find(dbID);
  return it == databases_.end() ? std::string() : it->second.folder->Path();
}

}  // namespace ff
