#include "inventory/RecordRemoval.h"

#include <algorithm>
#include <iterator>

#include "engine/client/TffDatabase.h"
#include "inventory/PictureRows.h"
#include "platform/UserMessages.h"
#include "wordindex/EScrivel.h"
#include "wordindex/ff/InventoryWordIndex.h"

namespace inventory {

RecordRemoval::RecordRemoval(RecordTables tables, platform::UserMessages& messages)
    : tables_(std::move(tables)), messages_(messages) {}

Removal RecordRemoval::Delete(int32_t id) {
  rb::TrbffTable& table = tables_.inventory;
  const std::string key = rb::InventoryWordIndex::kKeyFieldName;
  if (!table.Active()) table.Open();
  if (!table.Locate(key, {std::to_string(id)})) return Removal::kNoRecord;
  PictureRows pictures(tables_.database, tables_.images, tables_.imagesFolder);
  tables_.database.StartTransaction();
  bool invalidated = false;
  try {
    try {
      pictures.DeleteRowsOf(id);
    } catch (const std::exception&) {
      RollBack();
      return Removal::kPicturesKept;
    }
    try {
      table.Delete();
    } catch (const rb::EScrivel& e) {
      // Raised once the record is gone (its words cleared, the lowest location left): the delete
      // stands and the index is behind. Raised before, the record is still there.
      if (e.ErrorCode() != rb::msg::kDictionaryInvalidated || table.Locate(key, {std::to_string(id)})) throw;
      invalidated = true;
    }
    if (invalidated) tables_.index.MarkInvalidated();
  } catch (...) {
    RollBack();
    throw;
  }
  Finish(pictures, invalidated);
  return Removal::kDeleted;
}

std::vector<int32_t> RecordRemoval::RecordIds() {
  rb::TrbffTable& table = tables_.inventory;
  if (!table.Active()) table.Open();
  std::vector<int32_t> ids;
  ff::TField& id = table.FieldByName(rb::InventoryWordIndex::kKeyFieldName);
  for (table.First(); !table.Eof(); table.Next()) ids.push_back(id.AsInteger());
  // A make reads from where the table stands, which must be a record.
  table.First();
  std::sort(ids.begin(), ids.end());
  return ids;
}

void RecordRemoval::AroundBulkChange(const std::function<void()>& change) {
  PictureRows pictures(tables_.database, tables_.images, tables_.imagesFolder);
  const bool indexed = tables_.index.HasIndex();
  tables_.database.StartTransaction();
  try {
    const std::vector<int32_t> before = RecordIds();
    change();
    const std::vector<int32_t> after = RecordIds();
    std::vector<int32_t> gone;
    std::set_difference(before.begin(), before.end(), after.begin(), after.end(), std::back_inserter(gone));
    for (const int32_t id : gone) pictures.DeleteRowsOf(id);
    if (indexed) tables_.index.MarkInvalidated();
  } catch (...) {
    RollBack();
    throw;
  }
  Finish(pictures, indexed);
}

void RecordRemoval::Finish(PictureRows& pictures, bool remake) {
  try {
    tables_.database.Commit();
  } catch (...) {
    RollBack();
    throw;
  }
  tables_.images.Close();
  try {
    pictures.RemoveFiles();
  } catch (const std::exception& e) {
    messages_.ShowMessage(e.what());
  }
  if (!remake && !tables_.index.Invalidated()) return;
  try {
    runMake_([this] { tables_.index.MakeAgain(); });
  } catch (const std::exception& e) {
    messages_.ShowMessage(std::string("The word index could not be made again (") + e.what() +
                          "); searches refuse until it is made.");
  }
}

void RecordRemoval::RollBack() {
  try {
    if (tables_.inventory.Active()) tables_.inventory.Cancel();
    if (tables_.database.InTransaction()) tables_.database.Rollback();
  } catch (const std::exception&) {
    // The failure that brought us here is the one to report.
  }
  try {
    tables_.images.Close();
    // The word cache and the updater may hold what was rolled back.
    tables_.index.Reinitialize();
  } catch (const std::exception&) {
    // They read the index afresh when next used.
  }
}

}  // namespace inventory
