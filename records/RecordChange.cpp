#include "records/RecordChange.h"

#include <QString>

#include "inventory/InventoryDatabase.h"
#include "platform/MessageService.h"
#include "wordindex/EScrivel.h"

namespace records {

namespace {

void ShowError(const std::exception& error) { platform::Messages().ShowError(QString::fromUtf8(error.what())); }

}  // namespace

ChangeResult RecordChange::Run(const std::function<void()>& change) {
  ff::TffDatabase& database = data_.ffdbInventory;
  try {
    database.StartTransaction();
  } catch (const std::exception& error) {
    ShowError(error);
    return ChangeResult::kFailed;
  }
  ChangeResult result = ChangeResult::kDone;
  try {
    change();
  } catch (const rb::EScrivel& error) {
    if (error.ErrorCode() != rb::msg::kDictionaryInvalidated) {
      RollBack();
      ShowError(error);
      return ChangeResult::kFailed;
    }
    // The record itself was written or deleted; only the index is behind.
    result = ChangeResult::kDoneIndexStale;
  } catch (const std::exception& error) {
    RollBack();
    ShowError(error);
    return ChangeResult::kFailed;
  }
  try {
    database.Commit();
  } catch (const std::exception& error) {
    RollBack();
    ShowError(error);
    return ChangeResult::kFailed;
  }
  return result;
}

void RecordChange::RollBack() {
  try {
    if (data_.rbfftCurInventory.Active()) data_.rbfftCurInventory.Cancel();
    if (data_.ffdbInventory.InTransaction()) data_.ffdbInventory.Rollback();
  } catch (const std::exception& error) {
    ShowError(error);
  }
  // The word cache and the updater may hold what was rolled back; they read the index afresh.
  try {
    data_.wordIndex.Reinitialize();
  } catch (const std::exception& error) {
    ShowError(error);
  }
}

}  // namespace records
