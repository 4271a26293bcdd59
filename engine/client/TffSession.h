// A session of the client: owns aliases (through the engine) and databases.
#pragma once

#include <string>

#include "engine/client/TffDBListItem.h"
#include "engine/server/EngineTypes.h"

namespace ff {

class TffClient;
class TffBaseDatabase;
class TffBaseServerEngine;

class TffSession : public TffDBListItem {
 public:
  TffSession();
  ~TffSession() override;

  const std::string& SessionName() const { return sessionName_; }
  void SetSessionName(const std::string& name);
  const std::string& ClientName() const { return clientName_; }
  void SetClientName(const std::string& name);
  int32_t TimeOut() const { return timeOut_; }
  void SetTimeOut(int32_t timeout) { timeOut_ = timeout; }

  // The time-out in force: this session's, else the client's.
  int32_t EffectiveTimeout() const;

  // Opens the session if needed and adds an alias; 10009 when it exists.
  void AddAlias(const std::string& alias, const std::string& path, bool checkSpace);
  // Opens the session if needed and deletes an alias; 10014 when the engine does not know it.
  void DeleteAlias(const std::string& alias);
  void CloseDatabase(TffBaseDatabase& database);
  void CloseInactiveTables();

  TffSessionID SessionID() const { return sessionID_; }
  TffClient* Client() const;  // the owner while active
  TffBaseServerEngine& Engine() const;
  TffClientID ClientID() const;

 protected:
  void dbliOpenPrim() override;
  void dbliClosePrim() override;

 private:
  std::string sessionName_;
  std::string clientName_;
  int32_t timeOut_ = kInheritTimeout;
  TffSessionID sessionID_ = 0;
  TffClient* client_ = nullptr;
};

}  // namespace ff
