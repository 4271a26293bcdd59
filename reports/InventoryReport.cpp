/*
 * Takes a report from the person's question to the last page. Construction reads the labels first
 * and then builds the print page, which shows the print dialog; RunReport walks a record source
 * inside a long run. A source supplies only record IDs and a count: the values come from the
 * Inventory table, which must stand on the record before PrintCurrentRecord reads it. Layout and
 * drawing are left to PackLines and RecordPrinter. Every early exit from the print loop relies on
 * local guard objects to abort the job and close the table.
 */
#include "reports/InventoryReport.h"

#include <span>

#include "designer/LongRun.h"
#include "imaging/ProcessImage.h"
#include "imaging/QtPicture.h"
#include "inventory/InventoryDatabase.h"
#include "platform/MessageService.h"
#include "reports/DatabaseCall.h"
#include "reports/ReportMessages.h"
#include "reports/ReportValues.h"

namespace reports {

namespace {

bool Ask(const char* text) {
  return platform::Messages().AskYesNo(QString::fromUtf8(kQuestionTitle), QString::fromUtf8(text));
}

// Closes the Inventory table when the report is done with it, however it ends.
class OpenInventory {
 public:
  explicit OpenInventory(ff::TffTable& table) : table_(table) {}
  // The report is over; a table that will not close reports itself at its next open.
  ~OpenInventory() {
    // DatabaseCall keeps a database error from leaving the destructor, which would end the
    // program.
    DatabaseCall([this] { table_.Close(); });
  }
  OpenInventory(const OpenInventory&) = delete;
  OpenInventory& operator=(const OpenInventory&) = delete;

 private:
  ff::TffTable& table_;
};

// All records: the Inventory table itself, in the order of its ID index.
class InventoryTableSource : public ReportRecordSource {
 public:
  explicit InventoryTableSource(ff::TffTable& table) : table_(table) {}
  bool First() override {
    // On an empty table Eof is already true here, so the print loop runs no pass at all.
    table_.First();
    return !table_.Eof();
  }
  bool Next() override {
    table_.Next();
    return !table_.Eof();
  }
  int32_t RecordID() override { return table_.FieldByName("ID").AsInteger(); }
  int64_t Count() override { return table_.RecordCount(); }

 private:
  ff::TffTable& table_;
};

}  // namespace

// Both bounds are exclusive: types 2 to 8 are taken, and 14 is added on its own, while 1 and 9 are
// left out.
const char* TInventoryReport::LabelStatement() {
  return "SELECT Type, Name, Length FROM InventoryDef where ((InventoryDef.Type > 1) AND "
         "(InventoryDef.Type < 9)) OR (InventoryDef.Type = 14)";
}

TInventoryReport::TInventoryReport(inventory::InventoryDatabase& data, bool includePictures, ReportPictures* pictures)
    : data_(data), includePictures_(includePictures), pictures_(pictures) {
  ReadLabels();
  page_ = std::make_unique<TGraphicsPrint>();
  // Zero when the dialog was cancelled, because the grid then keeps its defaults; BeginReport
  // refuses such a page, so no record is laid out with that width.
  columns_ = page_->Columns();
}

// Turns any standard exception of the construction into a message and a null pointer, so callers
// must test the result before running it.
std::unique_ptr<TInventoryReport> TInventoryReport::Create(inventory::InventoryDatabase& data, bool includePictures,
                                                           ReportPictures* pictures) {
  try {
    return std::make_unique<TInventoryReport>(data, includePictures, pictures);
  } catch (const std::exception&) {
    ShowMessage(kMsgErrorCreatingReport);
    return nullptr;
  }
}

bool TInventoryReport::AskIncludePictures(bool hasPicture) { return hasPicture && Ask(kAskIncludePictures); }

void TInventoryReport::ReadLabels() {
  ff::TffQuery& query = data_.ffqReport;
  labels_.clear();
  // The whole sequence is one call, so a failure at any step, even halfway through the rows,
  // leaves read false and the partial list is dropped below.
  const bool read = DatabaseCall([&] {
    query.Close();
    query.Unprepare();
    query.SetSQLText(LabelStatement());
    query.Prepare();
    query.Open();
    for (query.First(); !query.Eof(); query.Next()) {
      labels_.push_back(MakeLabelEntry(query.FieldByName("Type").AsInteger(),
                                       FromStored(query.FieldByName("Name").AsString()),
                                       query.FieldByName("Length").AsInteger()));
    }
  });
  // The query is left closed and unprepared whether or not it ran.
  DatabaseCall([&] {
    // A separate call, since the first may have stopped with the query open; an error here does
    // not change whether the labels count as read.
    query.Close();
    query.Unprepare();
  });
  if (!read) {
    labels_.clear();
    ShowMessage(kMsgQueryLabels);
  }
}

void TInventoryReport::RunReport(ReportRecordSource* source) {
  designer::LongRunWindow window("Printing", "Cancel stops the printing; no record is changed.");
  designer::LongRun::Command(
      data_, [&] { PrintRecords(source, window); }, [&window] { window.Cancel(); });
}

void TInventoryReport::PrintRecords(ReportRecordSource* source, designer::LongRunWindow& window) {
  ff::TffTable& inventory = data_.rbfftCurInventory;
  const bool opened = DatabaseCall([&] {
    // The table is closed first so that it opens on the ID index, which gives both the order of a
    // full report and the key that GotoKey searches.
    inventory.Close();
    inventory.SetIndexName("ID");
    inventory.Open();
  });
  if (!opened) {
    ShowMessage(kMsgCannotOpenInventory);
    ShowMessage(kMsgErrorOpeningForReport);
    return;
  }
  // Declared before the abort guard and therefore destroyed after it: an unfinished job is
  // abandoned first, then the table closes.
  OpenInventory closer(inventory);
  InventoryTableSource allRecords(inventory);
  // Remembered before source is redirected, because walking the table itself already puts it on
  // the right record and needs no search.
  const bool everyRecord = source == nullptr;
  if (everyRecord) source = &allRecords;

  // Counted before the job begins, so a database error raised here leaves no print job to abandon.
  const int64_t total = source->Count();
  if (!page_->BeginReport()) return;
  // An error while reading the records, or Cancel, ends the job here, so the printer is free again.
  struct AbortUnlessEnded {
    TGraphicsPrint& page;
    ~AbortUnlessEnded() {
      if (page.Printing()) page.AbortReport();
    }
  } abortUnlessEnded{*page_};
  // One printer serves the whole run because it carries the line position from one record to the
  // next.
  RecordPrinter printer(*page_, labels_, includePictures_);
  int64_t done = 0;
  for (bool more = source->First(); more; more = source->Next()) {
    const int32_t id = source->RecordID();
    // Reports the records already finished: with three records the steps are 0, 1 and 2 of 3.
    // Records passed over below count too.
    window.Step(done++, total);
    if (window.CancelRequested()) return;
    if (!everyRecord) {
      // After SetKey the assignment fills the search key instead of changing the record; GotoKey
      // then looks for an exact match.
      inventory.SetKey();
      inventory.FieldByName("ID").SetAsString(std::to_string(id));
      // A row of the found set whose record has since gone is passed over: the table would
      // otherwise still stand on the record printed before.
      if (!inventory.GotoKey()) continue;
    }
    if (!PrintCurrentRecord(printer, id)) return;
  }
  // Reached only when the source ran out. Ending the job here leaves the guard nothing to abort.
  page_->EndReport();
}

// Gives the picture's height in lines, or nothing when the record is to print without one. On
// success the page keeps the scaled picture until RecordPrinter draws it.
std::optional<int> TInventoryReport::PrepareRecordPicture(int32_t recordID) {
  if (!includePictures_ || pictures_ == nullptr) return std::nullopt;
  const std::optional<std::string> thumbnail = pictures_->FirstThumbnail(recordID);
  if (!thumbnail) return std::nullopt;
  imaging::ProcessImage image;
  const auto* bytes = reinterpret_cast<const uint8_t*>(thumbnail->data());
  imaging::PictureResult converted = image.ConvertToBitmap(std::span(bytes, thumbnail->size()), ".JPG");
  // Both tests are needed: a conversion may report success and still leave no pixels to print.
  if (!converted || image.Bitmap().Empty()) {
    // The record prints without its picture; the person is told it was left out.
    if (converted.messages.empty()) converted.messages.push_back(imaging::kMsgBitmapLoadError);
    imaging::ShowPictureMessages(converted);
    return std::nullopt;
  }
  if (!page_->PreparePicture(image.Bitmap(), kPictureColumns)) return std::nullopt;
  return page_->PictureLines();
}

bool TInventoryReport::PrintCurrentRecord(RecordPrinter& printer, int32_t recordID) {
  ReportRecord record;
  // Comes first because the packing of the lines depends on whether there is a picture and how
  // tall it is.
  const std::optional<int> pictureLines = PrepareRecordPicture(recordID);
  record.hasPicture = pictureLines.has_value();
  record.lines = PackLines(labels_, columns_, pictureLines);
  record.values.reserve(labels_.size());
  // Values follow the order of labels_, so one entry number finds both a label and its value in
  // RecordPrinter.
  for (const LabelEntry& label : labels_)
    record.values.push_back(ReportValue(label.type, label.name, data_.rbfftCurInventory));
  return printer.Print(record);
}

void PrintRecordReport(inventory::InventoryDatabase& data, ff::TffQuery& recordQuery, int32_t recordID, bool hasPicture,
                       ReportPictures* pictures, std::unique_ptr<TInventoryReport>& report) {
  report.reset();
  const bool includePictures = TInventoryReport::AskIncludePictures(hasPicture);
  recordQuery.Close();
  recordQuery.SetSQL({});
  recordQuery.SetSQLText("Select * From Inventory WHERE Inventory.ID = " + std::to_string(recordID));
  recordQuery.Prepare();
  recordQuery.Open();
  // Leaves before Create, so no print dialog appears and report stays null.
  if (recordQuery.IsEmpty()) return;
  report = TInventoryReport::Create(data, includePictures, pictures);
  if (!report) return;
  DataSetRecordSource source(recordQuery);
  report->RunReport(&source);
}

void PrintFoundReport(inventory::InventoryDatabase& data, ff::TDataSet& foundSet, bool hasPicture,
                      ReportPictures* pictures, std::unique_ptr<TInventoryReport>& report) {
  report.reset();
  const bool includePictures = TInventoryReport::AskIncludePictures(hasPicture);
  report = TInventoryReport::Create(data, includePictures, pictures);
  if (!report) return;
  DataSetRecordSource source(foundSet);
  report->RunReport(&source);
}

void PrintAllRecordsReport(inventory::InventoryDatabase& data, bool hasPicture, ReportPictures* pictures,
                           std::unique_ptr<TInventoryReport>& report) {
  // Asked before the reset, so declining keeps the previous report.
  if (!Ask(kAskPrintAllRecords)) return;
  report.reset();
  const bool includePictures = TInventoryReport::AskIncludePictures(hasPicture);
  report = TInventoryReport::Create(data, includePictures, pictures);
  if (!report) return;
  report->RunReport(nullptr);
}

}  // namespace reports
