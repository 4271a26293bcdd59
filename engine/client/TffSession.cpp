/*
 * Opens a session on the engine of the client registered under its client name, and closes the
 * session's databases before removing it again. client_ links the two: Engine() and ClientID()
 * dereference it, so they need an active session, and the alias and table-closing calls open the
 * session first for that reason.
 */
#include "engine/client/TffSession.h"

#include "engine/client/ClientRegistry.h"
#include "engine/client/TffClient.h"
#include "engine/client/TffDatabase.h"
#include "engine/common/Exceptions.h"
#include "engine/server/TffBaseServerEngine.h"
#include "platform/ErrorLog.h"

namespace ff {

TffSession::TffSession() { ClientRegistry::Instance().Add(this); }

TffSession::~TffSession() {
  try {
    Close();
  } catch (...) {
    platform::LogCurrentError("closing a session");
    // Destruction cannot report; the client's removal frees the engine side.
  }
  ClientRegistry::Instance().Remove(this);
}

// Databases find their session by this name, and closing finds the databases by it, so it must not
// change while the session is open.
void TffSession::SetSessionName(const std::string& name) {
  if (Active()) Ffdbbase::Check(res::kDsDatabaseOpen);
  sessionName_ = name;
}

void TffSession::SetClientName(const std::string& name) {
  if (Active()) Ffdbbase::Check(res::kDsDatabaseOpen);
  clientName_ = name;
}

int32_t TffSession::EffectiveTimeout() const {
  if (timeOut_ != kInheritTimeout) return timeOut_;
  // A closed session looks its client up by name, so the time-out can be asked for before opening.
  // With no such client, kDefaultTimeout applies.
  TffClient* client = client_ ? client_ : ClientRegistry::Instance().FindClient(clientName_);
  return client ? client->TimeOut() : kDefaultTimeout;
}

TffClient* TffSession::Client() const { return client_; }

TffBaseServerEngine& TffSession::Engine() const { return *client_->ServerEngine(); }

TffClientID TffSession::ClientID() const { return client_->ClientID(); }

void TffSession::dbliOpenPrim() {
  if (sessionName_.empty()) Ffdbbase::RaiseDatasetError(res::kDsNameNotSpecified, {"SessionName"});
  if (clientName_.empty()) Ffdbbase::Check(res::kDsNoOwnerName);
  TffClient* client = ClientRegistry::Instance().FindClient(clientName_);
  if (client == nullptr) Ffdbbase::Check(res::kDsNoOwnerName);
  client->Open();
  // Set before SessionAdd, because Engine() reaches the engine through it.
  client_ = client;
  Ffdbbase::Check(Engine().SessionAdd(client->ClientID(), timeOut_, sessionID_));
}

void TffSession::dbliClosePrim() {
  // Databases close first, while client_ is still set, because their own closing calls reach the
  // engine through this session.
  for (TffBaseDatabase* database : ClientRegistry::Instance().DatabasesOf(sessionName_)) database->Close();
  // If the client is no longer active, the engine is not called and the close counts as
  // successful. A failed removal is raised only after the fields are cleared.
  TffResult result = client_ && client_->Active() ? Engine().SessionRemove(ClientID(), sessionID_) : res::kOk;
  sessionID_ = 0;
  client_ = nullptr;
  Ffdbbase::Check(result);
}

void TffSession::AddAlias(const std::string& alias, const std::string& path, bool checkSpace) {
  Open();
  Ffdbbase::Check(Engine().DatabaseAddAlias(alias, path, checkSpace, ClientID()));
}

void TffSession::DeleteAlias(const std::string& alias) {
  Open();
  Ffdbbase::Check(Engine().DatabaseDeleteAlias(alias, ClientID()));
}

void TffSession::CloseDatabase(TffBaseDatabase& database) { database.Close(); }

void TffSession::CloseInactiveTables() {
  Open();
  Ffdbbase::Check(Engine().SessionCloseInactiveTables(ClientID()));
}

}  // namespace ff
