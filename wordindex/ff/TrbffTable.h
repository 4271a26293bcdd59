// A table of the database engine that keeps the word index current: it hands its insert, edit,
// post and delete events to an updater.
#pragma once

#include <functional>

#include "engine/client/TffTable.h"

namespace rb {

class TrbBaseUpdate;

class TrbffTable : public ff::TffTable {
 public:
  using NotifyEvent = std::function<void(TrbffTable& sender)>;

  // The updater is not owned; whoever destroys it first clears it here.
  TrbBaseUpdate* Updater() const { return updater_; }
  void SetUpdater(TrbBaseUpdate* updater) { updater_ = updater; }
  bool UpdatesEnabled() const { return updatesEnabled_; }
  void SetUpdatesEnabled(bool enabled) { updatesEnabled_ = enabled; }

  // After the updater has brought the index up to date with a post or a delete.
  NotifyEvent AfterUpdate;

 protected:
  // The updater sees the record before the table's own handlers change anything, and after
  // them once the change is written.
  void DoBeforeInsert() override;
  void DoBeforeEdit() override;
  void DoBeforeDelete() override;
  void DoAfterPost() override;
  void DoAfterDelete() override;

 private:
  bool Updating() const { return updater_ && updatesEnabled_; }

  TrbBaseUpdate* updater_ = nullptr;
  bool updatesEnabled_ = true;
};

}  // namespace rb
