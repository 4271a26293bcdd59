#include "engine/client/ClientRegistry.h"

#include <algorithm>

#include "engine/client/TffClient.h"
#include "engine/client/TffDatabase.h"
#include "engine/client/TffSession.h"
#include "platform/PathResolver.h"

namespace ff {

namespace {

template <typename T>
void Erase(std::vector<T*>& list, T* item) {
  list.erase(std::remove(list.begin(), list.end(), item), list.end());
}

template <typename T, typename Match>
std::vector<T*> Matching(const std::vector<T*>& list, Match match) {
  std::vector<T*> found;
  for (T* item : list)
    if (match(*item)) found.push_back(item);
  return found;
}

bool SameName(const std::string& a, const std::string& b) { return platform::SameNameNoCase(a, b); }

}  // namespace

ClientRegistry& ClientRegistry::Instance() {
  static ClientRegistry registry;
  return registry;
}

void ClientRegistry::Add(TffClient* client) {
  std::lock_guard guard(lock_);
  clients_.push_back(client);
}
void ClientRegistry::Remove(TffClient* client) {
  std::lock_guard guard(lock_);
  Erase(clients_, client);
}
void ClientRegistry::Add(TffSession* session) {
  std::lock_guard guard(lock_);
  sessions_.push_back(session);
}
void ClientRegistry::Remove(TffSession* session) {
  std::lock_guard guard(lock_);
  Erase(sessions_, session);
}
void ClientRegistry::Add(TffBaseDatabase* database) {
  std::lock_guard guard(lock_);
  databases_.push_back(database);
}
void ClientRegistry::Remove(TffBaseDatabase* database) {
  std::lock_guard guard(lock_);
  Erase(databases_, database);
}
void ClientRegistry::Add(TffDataSetLink* dataset) {
  std::lock_guard guard(lock_);
  datasets_.push_back(dataset);
}
void ClientRegistry::Remove(TffDataSetLink* dataset) {
  std::lock_guard guard(lock_);
  Erase(datasets_, dataset);
}

TffClient* ClientRegistry::FindClient(const std::string& name) const {
  std::lock_guard guard(lock_);
  for (TffClient* c : clients_)
    if (SameName(c->ClientName(), name)) return c;
  return nullptr;
}

TffSession* ClientRegistry::FindSession(const std::string& name) const {
  std::lock_guard guard(lock_);
  for (TffSession* s : sessions_)
    if (SameName(s->SessionName(), name)) return s;
  return nullptr;
}

TffBaseDatabase* ClientRegistry::FindDatabase(const std::string& sessionName, const std::string& databaseName) const {
  std::lock_guard guard(lock_);
  for (TffBaseDatabase* d : databases_)
    if (SameName(d->DatabaseName(), databaseName) && SameName(d->SessionName(), sessionName)) return d;
  return nullptr;
}

std::vector<TffSession*> ClientRegistry::SessionsOf(const std::string& clientName) const {
  std::lock_guard guard(lock_);
  return Matching(sessions_, [&](const TffSession& s) { return SameName(s.ClientName(), clientName); });
}

std::vector<TffBaseDatabase*> ClientRegistry::DatabasesOf(const std::string& sessionName) const {
  std::lock_guard guard(lock_);
  return Matching(databases_, [&](const TffBaseDatabase& d) { return SameName(d.SessionName(), sessionName); });
}

std::vector<TffDataSetLink*> ClientRegistry::DataSetsOf(const std::string& sessionName,
                                                        const std::string& databaseName) const {
  std::lock_guard guard(lock_);
  return Matching(datasets_, [&](const TffDataSetLink& d) {
    return SameName(d.DatabaseName(), databaseName) && SameName(d.SessionName(), sessionName);
  });
}

}  // namespace ff
