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

  // A post or delete and the index rows it changes are one transaction (the caller's, when one
  // is running): a failure leaves neither, so the index never silently falls out of line. The one
  // exception is "Dictionary invalidated" after the record was written: the change stands, as the
  // message says the index must be made again.
  void Post() override;
  void Delete() override;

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
  void AsOneChange(const std::function<void()>& change);
  // After a rollback: the record buffer and the updater's cached index follow the files again.
  void AfterUndo();

  TrbBaseUpdate* updater_ = nullptr;
  bool updatesEnabled_ = true;
  bool recordWritten_ = false;  // the change in progress reached the table
};

}  // namespace rb
