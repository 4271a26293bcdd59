// The client objects (client, session, database, datasets) and how they link.
//
// Objects name their owner by text, not by pointer: a session names its client by ClientName, a
// database its session by SessionName, a dataset its database by DatabaseName. Activation opens the
// owner first (dataset -> database -> session -> client); deactivation closes every dependent first.
// Every live object is listed in a process-wide registry so that names can be resolved.
#pragma once

#include <string>
#include <vector>

namespace ff {

class TffDBListItem {
 public:
  TffDBListItem() = default;
  virtual ~TffDBListItem() = default;
  TffDBListItem(const TffDBListItem&) = delete;
  TffDBListItem& operator=(const TffDBListItem&) = delete;

  bool Active() const { return active_; }
  // Opens (owners first) or closes (dependents first). Raises EffDatabaseError on failure and then
  // stays inactive.
  void dbliSetActive(bool active);
  void SetActive(bool active) { dbliSetActive(active); }
  void Open() { dbliSetActive(true); }
  void Close() { dbliSetActive(false); }

 protected:
  virtual void dbliOpenPrim() = 0;   // opens the owner, then this object's engine side
  virtual void dbliClosePrim() = 0;  // closes the dependents, then this object's engine side

 private:
  bool active_ = false;
  bool changing_ = false;
};

}  // namespace ff
