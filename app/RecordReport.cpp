#include "app/RecordReport.h"

namespace app {

RecordFormReport::RecordFormReport(inventory::InventoryDatabase& data, std::function<bool()> hasPicture)
    : data_(data), hasPicture_(std::move(hasPicture)) {
  recordQuery_.SetDatabaseName("dbInventory");
  recordQuery_.SetSessionName("sInventory");
}

void RecordFormReport::PrintRecordReport(int32_t recordID) {
  reports::PrintRecordReport(data_, recordQuery_, recordID, hasPicture_(), pictures_.Pictures(), report_);
  // Nothing stays open on the inventory's tables once the page is out: the next open or release of
  // the database must not find a cursor of ours.
  recordQuery_.Close();
  pictures_.Close();
}

}  // namespace app
