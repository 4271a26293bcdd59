// Process-wide lists of the live client objects, for resolving names to objects.
#pragma once

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

namespace ff {

class TffClient;
class TffSession;
class TffBaseDatabase;
class TffDataSetLink;

class ClientRegistry {
 public:
  static ClientRegistry& Instance();

  void Add(TffClient* client);
  void Remove(TffClient* client);
  void Add(TffSession* session);
  void Remove(TffSession* session);
  void Add(TffBaseDatabase* database);
  void Remove(TffBaseDatabase* database);
  void Add(TffDataSetLink* dataset);
  void Remove(TffDataSetLink* dataset);

  // Names compare without regard to case, as component names do.
  TffClient* FindClient(const std::string& name) const;
  TffSession* FindSession(const std::string& name) const;
  TffBaseDatabase* FindDatabase(const std::string& sessionName, const std::string& databaseName) const;

  std::vector<TffSession*> SessionsOf(const std::string& clientName) const;
  std::vector<TffBaseDatabase*> DatabasesOf(const std::string& sessionName) const;
  std::vector<TffDataSetLink*> DataSetsOf(const std::string& sessionName, const std::string& databaseName) const;

 private:
  template <typename T>
  void Insert(std::vector<T*>& list, T* item) {
    std::lock_guard guard(lock_);
    list.push_back(item);
  }
  template <typename T>
  void Drop(std::vector<T*>& list, T* item) {
    std::lock_guard guard(lock_);
    list.erase(std::remove(list.begin(), list.end(), item), list.end());
  }

  mutable std::recursive_mutex lock_;
  std::vector<TffClient*> clients_;
  std::vector<TffSession*> sessions_;
  std::vector<TffBaseDatabase*> databases_;
  std::vector<TffDataSetLink*> datasets_;
};

// What a database needs from the datasets that work in it (tables and queries).
class TffDataSetLink {
 public:
  virtual ~TffDataSetLink() = default;
  virtual const std::string& DatabaseName() const = 0;
  virtual const std::string& SessionName() const = 0;
  // Closes the dataset because its database closes.
  virtual void CloseForOwner() = 0;
  // The database's ReadOnly was set; the dataset takes it over.
  virtual void SetReadOnlyFromDatabase(bool readOnly) = 0;
};

}  // namespace ff
