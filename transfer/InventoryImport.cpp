#include "transfer/InventoryImport.h"

#include <filesystem>
#include <limits>

#include "inventory/InventoryDatabase.h"
#include "inventory/InventoryTableLayouts.h"
#include "inventory/PictureRows.h"
#include "inventory/RecordIds.h"
#include "platform/PathResolver.h"
#include "platform/UserMessages.h"
#include "transfer/ImportRefused.h"
#include "transfer/ImportRows.h"
#include "transfer/PictureFiles.h"
#include "transfer/RecordWriter.h"

namespace transfer {

InventoryImport::InventoryImport(inventory::InventoryDatabase& data, std::string inventoryFolder,
                                 platform::UserMessages& messages)
    : data_(data), folder_(std::move(inventoryFolder)), messages_(messages) {}

std::string InventoryImport::ImagesFolder() const { return platform::JoinPath(folder_, "Images"); }

RecordColumns InventoryImport::ReadColumns() {
  inventory::InventoryDefinition definition = data_.Definition(messages_);
  definition.SelectDefinitionFile("InventoryDef.FF2");
  std::optional<inventory::DefinitionRows> rows = definition.ReadDefinition();
  if (!rows) throw ImportRefused("The inventory's definition cannot be read.");
  return RecordColumns(*rows);
}

int64_t InventoryImport::CheckFile(const std::string& file, const ImportOptions& options, const RecordColumns& columns,
                                   TransferProgress& progress, ImportSummary& summary) {
  ImportRows rows(file, options.delimiter, columns);
  const std::optional<size_t> picturesCell = rows.Binding().PicturesCell();
  if (options.picturesFrom && !picturesCell)
    throw ImportRefused("The file has no Pictures column to take pictures from " + *options.picturesFrom + " for.");
  ImportRow row;
  int64_t count = 0;
  while (rows.Next(row)) {
    if (!options.picturesFrom) summary.picturesSkipped += static_cast<int64_t>(row.pictures.size());
    if (options.picturesFrom)
      for (const std::string& name : row.pictures) {
        std::string problem;
        if (!PictureTypeOf(name, problem) || !PictureSourceIn(*options.picturesFrom, name, problem))
          rows.Refuse(row.line, *picturesCell, name, problem);
      }
    progress.Rows(TransferStep::kChecking, ++count, 0);
  }
  return count;
}

int32_t InventoryImport::NextRecordId(int64_t rows) {
  ff::TffTable& inventory = data_.rbfftCurInventory;
  inventory.Close();
  inventory.SetIndexName(rb::InventoryWordIndex::kKeyFieldName);
  inventory.Open();
  const std::optional<int32_t> next = inventory::RecordIds::NextAfter(inventory::RecordIds::Highest(inventory), rows);
  if (!next)
    throw ImportRefused("The inventory has no room for " + std::to_string(rows) +
                        " more record IDs: they would pass the highest ID a record can have.");
  return *next;
}

void InventoryImport::SettleStagedPictures() {
  ff::TffTable images;
  images.SetDatabaseName(data_.ffdbInventory.DatabaseName());
  images.SetSessionName(data_.ffsInventory.SessionName());
  images.SetTableName(inventory::kImagesTable);
  bool opened = false;
  PictureStaging::Recover(ImagesFolder(), [&](int32_t id, int32_t secId) {
    if (!opened) {
      images.Open();
      opened = true;
    }
    return images.Locate("ID;SecID", {std::to_string(id), std::to_string(secId)});
  });
}

bool InventoryImport::EnsureWordIndex(const RecordColumns& columns) {
  rb::InventoryWordIndex& index = data_.wordIndex;
  // An index marked as no longer lining up with the records is made again, not built on.
  if (index.HasIndex() && !index.Invalidated()) {
    index.Reinitialize();
    return false;
  }
  // With nothing to index there is no index to keep current.
  if (columns.IndexedFields().empty()) {
    data_.rbfftCurInventory.SetUpdatesEnabled(false);
    return false;
  }
  index.Make(columns.IndexedFields());
  return true;
}

void InventoryImport::WriteFile(const std::string& file, const ImportOptions& options, const RecordColumns& columns,
                                int64_t rowCount, PictureStaging& staging, ImportSummary& summary,
                                TransferProgress& progress) {
  ImportRows rows(file, options.delimiter, columns);
  RecordWriter writer(data_, columns, options.picturesFrom, staging, messages_);
  ImportRow row;
  int32_t id = summary.firstId;
  int64_t done = 0;
  const ImportRefused changed("The file changed while it was being imported.");
  while (rows.Next(row)) {
    if (done == rowCount) throw changed;
    writer.Write(row, id++, rows);
    progress.Rows(TransferStep::kWriting, ++done, rowCount);
  }
  if (done != rowCount) throw changed;
  summary.records = done;
  summary.lastId = id - 1;
  summary.pictures = writer.Pictures();
  summary.listItems = writer.ListItems();
}

ImportSummary InventoryImport::Run(const std::string& file, const ImportOptions& options, TransferProgress* progress) {
  NoProgress quiet;
  TransferProgress& report = progress ? *progress : quiet;
  const RecordColumns columns = ReadColumns();
  if (options.picturesFrom && !columns.HasPicture())
    throw ImportRefused("The inventory has no picture element to take pictures from " + *options.picturesFrom +
                        " for.");
  std::error_code error;
  if (options.picturesFrom && !std::filesystem::is_directory(*options.picturesFrom, error))
    throw ImportRefused("There is no folder " + *options.picturesFrom + " to take pictures from.");

  ImportSummary summary;
  const int64_t rowCount = CheckFile(file, options, columns, report, summary);
  if (rowCount == 0) return summary;
  summary.firstId = NextRecordId(rowCount);

  if (columns.HasPicture()) SettleStagedPictures();
  rb::TrbffTable& inventory = data_.rbfftCurInventory;
  // Left as the caller had it: a program that switched updating off keeps it off.
  const bool updating = inventory.UpdatesEnabled();
  summary.indexMade = EnsureWordIndex(columns);

  ff::TffDatabase& database = data_.ffdbInventory;
  // Records go in without touching the index; their words then go in word by word, each word's
  // row read and written once for the whole file rather than once per record holding it.
  const bool indexed = inventory.UpdatesEnabled();
  PictureStaging staging(ImagesFolder());
  // Pictures left under the IDs the new records take belong to no record; they must not become
  // the new records' pictures.
  ff::TffTable images;
  images.SetDatabaseName(database.DatabaseName());
  images.SetSessionName(data_.ffsInventory.SessionName());
  images.SetTableName(inventory::kImagesTable);
  inventory::PictureRows orphans(database, images, ImagesFolder());
  bool committing = false;
  database.StartTransaction();
  try {
    inventory.SetUpdatesEnabled(false);
    if (columns.HasPicture()) orphans.DeleteRowsFrom(summary.firstId);
    images.Close();
    WriteFile(file, options, columns, rowCount, staging, summary, report);
    if (indexed) {
      data_.wordIndex.rbUpdate1.BatchAddRange(summary.firstId, summary.lastId);
      report.Rows(TransferStep::kIndexing, rowCount, rowCount);
    }
    staging.Stage();
    report.Rows(TransferStep::kCommitting, rowCount, rowCount);
    committing = true;
    database.Commit();
  } catch (...) {
    // The range and record sets the index's objects now know of were never committed.
    data_.wordIndex.Forget();
    if (database.InTransaction()) {
      try {
        database.Rollback();
      } catch (...) {
        // The failure that brought us here is the one to report.
      }
    }
    // A commit that failed may still come in from its journal when the folder is next opened;
    // its copies then stay for the next import to settle (PictureFiles.h, invariant 3).
    if (committing)
      staging.KeepStaged();
    else
      staging.Discard();
    inventory.SetUpdatesEnabled(updating);
    inventory.Close();
    throw;
  }
  inventory.SetUpdatesEnabled(updating);
  inventory.Close();
  try {
    // Before the new copies take the same names.
    orphans.RemoveFiles();
  } catch (const std::exception& e) {
    messages_.ShowMessage(e.what());
  }
  try {
    staging.Publish();
  } catch (const std::exception& e) {
    // The records are in; their pictures wait under their staged names for the next import.
    messages_.ShowMessage(std::string(e.what()) + ". The pictures are put in place by the next import.");
  }
  return summary;
}

}  // namespace transfer
