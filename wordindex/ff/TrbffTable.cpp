#include "wordindex/ff/TrbffTable.h"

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

void TrbffTable::DoAfterPost() {
  TffTable::DoAfterPost();
  if (!Updating()) return;
  updater_->AfterPost();
  if (AfterUpdate) AfterUpdate(*this);
}

void TrbffTable::DoAfterDelete() {
  TffTable::DoAfterDelete();
  if (!Updating()) return;
  updater_->AfterDelete();
  if (AfterUpdate) AfterUpdate(*this);
}

}  // namespace rb
