#include "wordindex/ff/TrbffTable.h"

#include "engine/client/TffDatabase.h"
#include "wordindex/EScrivel.h"
#include "wordindex/TrbUpdate.h"

namespace rb {

void TrbffTable::DoBeforeInsert() {
  if (Updating()) updater_->BeforeInsert();
  TffTable::DoBeforeInsert();
}

void TrbffTable::DoBeforeEdit() {
  if (Updating()) updater_->BeforeEdit();
  TffTable::DoBeforeEdit();
}

void TrbffTable::DoBeforeDelete() {
  if (Updating()) updater_->BeforeDelete();
  TffTable::DoBeforeDelete();
}

void TrbffTable::Post() {
  if (!Updating() || (State() != ff::dsEdit && State() != ff::dsInsert)) {
    TffTable::Post();
    return;
  }
  AsOneChange([this] { TffTable::Post(); });
}

void TrbffTable::Delete() {
  if (!Updating() || State() == ff::dsInsert) {
    TffTable::Delete();
    return;
  }
  AsOneChange([this] { TffTable::Delete(); });
}

void TrbffTable::AsOneChange(const std::function<void()>& change) {
  ff::TffBaseDatabase& database = OpenDatabase();
  if (database.InTransaction()) {
    change();
    return;
  }
  database.StartTransaction();
  recordWritten_ = false;
  try {
    change();
  } catch (const EScrivel& e) {
    if (e.ErrorCode() == msg::kDictionaryInvalidated && recordWritten_) {
      database.Commit();
      throw;
    }
    database.Rollback();
    AfterUndo();
    throw;
  } catch (...) {
    if (database.InTransaction()) database.Rollback();
    AfterUndo();
    throw;
  }
  database.Commit();
}

void TrbffTable::AfterUndo() {
  // A post that failed leaves its record pending for the caller to mend or cancel. Reading the
  // index now would move the table (its range is read along the key's order), and moving a table
  // posts its pending record: the same failure again, without end. The updater reads the index
  // when next used instead.
  if (State() != ff::dsBrowse) {
    updater_->Forget();
    return;
  }
  try {
    // An undone insert took the current record with it.
    if (!Resync()) First();
    updater_->Initialize();
  } catch (const std::exception&) {
    // The failure being reported says more; the updater reads the index afresh when next used.
  }
}

void TrbffTable::DoAfterPost() {
  recordWritten_ = true;
  TffTable::DoAfterPost();
  if (!Updating()) return;
  updater_->AfterPost();
  if (AfterUpdate) AfterUpdate(*this);
}

void TrbffTable::DoAfterDelete() {
  recordWritten_ = true;
  TffTable::DoAfterDelete();
  if (!Updating()) return;
  updater_->AfterDelete();
  if (AfterUpdate) AfterUpdate(*this);
}

}  // namespace rb
