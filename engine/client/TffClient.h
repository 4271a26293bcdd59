// The program's client of the engine.
#pragma once

#include <string>

#include "engine/client/TffDBListItem.h"
#include "engine/server/EngineTypes.h"

namespace ff {

class TffBaseServerEngine;

// Sessions find their client by its name through the registry, so the name and the engine can
// change only while it is closed.
class TffClient : public TffDBListItem {
 public:
  TffClient();
  ~TffClient() override;

  const std::string& ClientName() const { return clientName_; }
  void SetClientName(const std::string& name);
  TffBaseServerEngine* ServerEngine() const { return serverEngine_; }
  void SetServerEngine(TffBaseServerEngine* engine);
  int32_t TimeOut() const { return timeOut_; }
  void SetTimeOut(int32_t timeout);

  TffClientID ClientID() const { return clientID_; }

 protected:
  void dbliOpenPrim() override;
  void dbliClosePrim() override;

 private:
  std::string clientName_;
  // Not owned: the client never deletes it, so the engine must outlive an open client.
  TffBaseServerEngine* serverEngine_ = nullptr;
  int32_t timeOut_ = kDefaultTimeout;
  // Set by ClientAdd on opening and 0 again after closing.
  TffClientID clientID_ = 0;
};

}  // namespace ff
