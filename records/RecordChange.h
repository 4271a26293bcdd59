// One change of the Inventory table (a post or a delete, with the word index rows the table's
// updater writes for it) as one transaction of the database: the record and its words are made
// durable together or not at all, and a failure leaves the table, the index and the word cache
// as they were.
#pragma once

#include <functional>

namespace inventory {
class InventoryDatabase;
}

namespace records {

enum class ChangeResult {
  kDone,
  // The change was made, but the updater found that the index no longer lines up with the
  // records ("Dictionary invalidated": the record with the lowest ID was deleted, or a record's
  // words were never indexed). The caller makes the index again.
  kDoneIndexStale,
  // The change was rolled back and the error shown through the standard error display.
  kFailed,
};

class RecordChange {
 public:
  explicit RecordChange(inventory::InventoryDatabase& data) : data_(data) {}
  ChangeResult Run(const std::function<void()>& change);

 private:
  void RollBack();

  inventory::InventoryDatabase& data_;
};

}  // namespace records
