/*
 * Keeps process-wide lists of clients, sessions, databases and datasets and answers lookups among
 * them. The objects are related by name rather than by pointer: a session is matched through its
 * client's name, a database through its session's, and a dataset through both its session's and
 * its database's. A lookup holds lock_ while it scans its list from the start, comparing names
 * without regard to case.
 */
#include "engine/client/ClientRegistry.h"

#include <algorithm>

#include "engine/client/TffClient.h"
#include "engine/client/TffDatabase.h"
#include "engine/client/TffSession.h"
#include "platform/PathResolver.h"

namespace ff {

namespace {

// Copies the matching pointers into a new vector in list order; with no match it is empty. It
// takes no lock itself, so the caller must hold lock_ during the call.
template <typename T, typename Match>
std::vector<T*> Matching(const std::vector<T*>& list, Match match) {
  std::vector<T*> found;
  for (T* item : list)
    if (match(*item)) found.push_back(item);
  return found;
}

bool SameName(const std::string& a, const std::string& b) { return platform::SameNameNoCase(a, b); }

}  // namespace

// The local static is built on the first call, and only once even if several threads arrive
// together.
ClientRegistry& ClientRegistry::Instance() {
  static ClientRegistry registry;
  return registry;
}

void ClientRegistry::Add(TffClient* client) { Insert(clients_, client); }
void ClientRegistry::Remove(TffClient* client) { Drop(clients_, client); }
void ClientRegistry::Add(TffSession* session) { Insert(sessions_, session); }
void ClientRegistry::Remove(TffSession* session) { Drop(sessions_, session); }
void ClientRegistry::Add(TffBaseDatabase* database) { Insert(databases_, database); }
void ClientRegistry::Remove(TffBaseDatabase* database) { Drop(databases_, database); }
void ClientRegistry::Add(TffDataSetLink* dataset) { Insert(datasets_, dataset); }
void ClientRegistry::Remove(TffDataSetLink* dataset) { Drop(datasets_, dataset); }

// If several clients share a name, the first in the list wins; null means that none matched. The
// lock covers the search alone, so the caller must see to it that the object outlives its use of
// the pointer.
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

// Both names must match, so databases of the same name under two sessions stay apart.
TffBaseDatabase* ClientRegistry::FindDatabase(const std::string& sessionName, const std::string& databaseName) const {
  std::lock_guard guard(lock_);
  for (TffBaseDatabase* d : databases_)
    if (SameName(d->DatabaseName(), databaseName) && SameName(d->SessionName(), sessionName)) return d;
  return nullptr;
}

// The result is a copy of the pointers, so a caller can walk it while sessions are added to or
// removed from the registry.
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
