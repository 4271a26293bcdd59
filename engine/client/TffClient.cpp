/*
 * Registers a client with the engine and keeps the ID it gets for as long as the client is open.
 * Opening needs a name and an engine; closing first closes the sessions that name this client,
 * then removes it from the engine.
 */
#include "engine/client/TffClient.h"

#include "engine/client/ClientRegistry.h"
#include "engine/client/TffSession.h"
#include "engine/common/Exceptions.h"
#include "engine/server/TffBaseServerEngine.h"
#include "platform/ErrorLog.h"

namespace ff {

TffClient::TffClient() { ClientRegistry::Instance().Add(this); }

// Close must run here, because the base destructor can no longer reach dbliClosePrim.
TffClient::~TffClient() {
  try {
    Close();
  } catch (...) {
    platform::LogCurrentError("closing a client");
    // Destruction cannot report; the engine forgets the client with its own shutdown.
  }
  ClientRegistry::Instance().Remove(this);
}

void TffClient::SetClientName(const std::string& name) {
  if (Active()) Ffdbbase::Check(res::kDsDatabaseOpen);
  clientName_ = name;
}

void TffClient::SetServerEngine(TffBaseServerEngine* engine) {
  if (Active()) Ffdbbase::Check(res::kDsDatabaseOpen);
  serverEngine_ = engine;
}

void TffClient::SetTimeOut(int32_t timeout) {
  // While closed, the value is only kept, and ClientAdd passes it on at the next opening.
  timeOut_ = timeout;
  if (Active()) Ffdbbase::Check(serverEngine_->ClientSetTimeout(clientID_, timeout));
}

void TffClient::dbliOpenPrim() {
  if (clientName_.empty()) Ffdbbase::RaiseDatasetError(res::kDsNameNotSpecified, {"ClientName"});
  if (serverEngine_ == nullptr) Ffdbbase::RaiseDatasetError(res::kDsNameNotSpecified, {"ServerEngine"});
  Ffdbbase::Check(serverEngine_->ClientAdd(clientID_, clientName_, timeOut_));
}

void TffClient::dbliClosePrim() {
  for (TffSession* session : ClientRegistry::Instance().SessionsOf(clientName_)) session->Close();
  TffResult result = serverEngine_->ClientRemove(clientID_);
  // Cleared before the check, so a failed removal leaves no stale ID.
  clientID_ = 0;
  Ffdbbase::Check(result);
}

}  // namespace ff
