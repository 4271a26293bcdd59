// The record form's "Print" in Report mode: the report of the record on the form, read through
// queries of its own so the report never moves a cursor the form relies on.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "engine/client/TffQuery.h"
#include "find/ReportPictureQuery.h"
#include "inventory/InventoryDatabase.h"
#include "records/RecordFormPeers.h"
#include "reports/InventoryReport.h"

namespace app {

class RecordFormReport : public records::RecordReportPrinter {
 public:
  // hasPicture tells whether the open inventory has a picture element (asked at each print).
  RecordFormReport(inventory::InventoryDatabase& data, std::function<bool()> hasPicture);
  void PrintRecordReport(int32_t recordID) override;

 private:
  inventory::InventoryDatabase& data_;
  std::function<bool()> hasPicture_;
  ff::TffQuery recordQuery_;
  find::ReportPictureQuery pictures_;
  std::unique_ptr<reports::TInventoryReport> report_;
};

}  // namespace app
