// TInventoryReport: prints records of the open inventory as labelled values across the page,
// each record's first picture at the right when the person asked for pictures.
//
// Creating a report reads the label list from the inventory's definition (on the main window's
// report query) and creates the print page, which shows the print dialog; RunReport then prints
// the records of a source one at a time, reading each from the Inventory table by its ID, so a
// report of any size holds one record at a time.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "reports/GraphicsPrint.h"
#include "reports/RecordPrinter.h"
#include "reports/ReportLayout.h"
#include "reports/ReportPictures.h"
#include "reports/ReportRecordSource.h"

namespace designer {
class LongRunWindow;
}
namespace inventory {
class InventoryDatabase;
}
namespace ff {
class TDataSet;
class TffQuery;
}  // namespace ff

namespace reports {

class TInventoryReport {
 public:
  // pictures is where the records' pictures are found; it is used only when includePictures.
  TInventoryReport(inventory::InventoryDatabase& data, bool includePictures, ReportPictures* pictures);

  // The report, or nothing after "Error creating report".
  static std::unique_ptr<TInventoryReport> Create(inventory::InventoryDatabase& data, bool includePictures,
                                                  ReportPictures* pictures);

  // With a Picture element in the inventory, asks whether to print the pictures; without, no.
  static bool AskIncludePictures(bool hasPicture);

  // Prints the records of source, or every record in ID order when source is null, as a long run
  // whose window counts the records and offers Cancel; nothing is printed while another run works.
  void RunReport(ReportRecordSource* source);

  static const char* LabelStatement();

  const std::vector<LabelEntry>& Labels() const { return labels_; }
  TGraphicsPrint& Page() { return *page_; }
  bool IncludePictures() const { return includePictures_; }

 private:
  void ReadLabels();
  void PrintRecords(ReportRecordSource* source, designer::LongRunWindow& window);
  // False when the job had to be abandoned.
  bool PrintCurrentRecord(RecordPrinter& printer, int32_t recordID);
  std::optional<int> PrepareRecordPicture(int32_t recordID);

  inventory::InventoryDatabase& data_;
  bool includePictures_;
  ReportPictures* pictures_;
  std::vector<LabelEntry> labels_;
  std::unique_ptr<TGraphicsPrint> page_;
  int columns_ = 0;
};

// The three ways a person starts a report. Each replaces the report held in `report` (the window's
// last one) and leaves the new one there.

// The record form's "Print" in Report mode: the record recordID, read through the record query
// ("Select * From Inventory WHERE Inventory.ID = <id>"); nothing is printed when it finds none.
void PrintRecordReport(inventory::InventoryDatabase& data, ff::TffQuery& recordQuery, int32_t recordID, bool hasPicture,
                       ReportPictures* pictures, std::unique_ptr<TInventoryReport>& report);

// The found-records grid's "Print": every row of the found set.
void PrintFoundReport(inventory::InventoryDatabase& data, ff::TDataSet& foundSet, bool hasPicture,
                      ReportPictures* pictures, std::unique_ptr<TInventoryReport>& report);

// The Find dialog's "All": every record, after the person confirms.
void PrintAllRecordsReport(inventory::InventoryDatabase& data, bool hasPicture, ReportPictures* pictures,
                           std::unique_ptr<TInventoryReport>& report);

}  // namespace reports
