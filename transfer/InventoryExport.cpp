/*
 * Writes the inventory as delimited text: a header built from the definition, then one row per
 * record in ID order. Header and rows are assembled in the same sequence, the ID first, then the
 * elements, then the pictures if the definition has them, and must stay aligned. Records and
 * pictures are two cursors advanced together, which works because both are sorted by ID.
 */
#include "transfer/InventoryExport.h"

#include <stdexcept>
#include <string>
#include <vector>

#include "csv/CsvWriter.h"
#include "inventory/InventoryDatabase.h"
#include "inventory/InventoryTableLayouts.h"
#include "inventory/PictureNaming.h"
#include "platform/Win1252.h"
#include "transfer/CellValues.h"
#include "transfer/FormulaGuard.h"
#include "transfer/RecordColumns.h"

namespace transfer {

namespace {

using Columns = inventory::ImagesColumns;

// The pictures of each record in turn, read alongside the records: both go up by ID.
class PictureNames {
 public:
  // Opens a table object of its own on the same database and session, ordered by image ID.
  explicit PictureNames(inventory::InventoryDatabase& data) {
    images_.SetDatabaseName(data.ffdbInventory.DatabaseName());
    images_.SetSessionName(data.ffsInventory.SessionName());
    images_.SetTableName(inventory::kImagesTable);
    images_.SetIndexName(Columns::kImageIDIndex);
    images_.Open();
    images_.First();
  }

  // "17_1.jpg;17_2.gif" for record 17.
  std::string Of(int32_t id) {
    // Moves the shared cursor forward only, so it must be called with rising IDs. With picture
    // rows for 3, 5, 5 and 9, asking for 5 skips 3, joins both rows of 5 and stops at 9; asking
    // for 7 then gives "".
    std::string names;
    for (; !images_.Eof(); images_.Next()) {
      const int32_t rowId = images_.FieldByName(Columns::kID).AsInteger();
      // Leaves the cursor on this row, which belongs to a later record.
      if (rowId > id) break;
      if (rowId < id) continue;  // a picture of no record
      if (!names.empty()) names += ';';
      names += platform::Win1252ToUtf8(inventory::PictureNaming::PictureFileName(
          id, images_.FieldByName(Columns::kSecID).AsInteger(), images_.FieldByName(Columns::kGraphicType).AsString()));
    }
    return names;
  }

 private:
  ff::TffTable images_;
};

}  // namespace

InventoryExport::InventoryExport(inventory::InventoryDatabase& data, platform::UserMessages& messages)
    : data_(data), messages_(messages) {}

int64_t InventoryExport::Write(std::ostream& out, char delimiter, TransferProgress* progress) {
  // Stands in for a null progress, so the loop can report without testing.
  NoProgress quiet;
  TransferProgress& report = progress ? *progress : quiet;
  inventory::InventoryDefinition definition = data_.Definition(messages_);
  definition.SelectDefinitionFile("InventoryDef.FF2");
  const std::optional<inventory::DefinitionRows> rows = definition.ReadDefinition();
  if (!rows) throw std::runtime_error("The inventory's definition cannot be read.");
  const RecordColumns columns(*rows);

  csv::CsvWriter writer(out, delimiter);
  std::vector<std::string> cells{kIdHeader};
  for (const RecordColumn& column : columns.Columns()) cells.push_back(platform::Win1252ToUtf8(column.name));
  if (columns.HasPicture()) cells.push_back(kPicturesHeader);
  writer.WriteRow(cells);

  ff::TffTable& inventory = data_.rbfftCurInventory;
  inventory.Close();
  // Sets the ID order that PictureNames depends on; another order would make it pass over pictures
  // of records still to come.
  inventory.SetIndexName(rb::InventoryWordIndex::kKeyFieldName);
  inventory.Open();
  const int64_t total = inventory.RecordCount();
  ff::TField& idField = inventory.FieldByName(rb::InventoryWordIndex::kKeyFieldName);
  std::vector<ff::TField*> fields;
  // Looked up once, after opening; the fields show the current record as the loop moves on.
  for (const RecordColumn& column : columns.Columns()) fields.push_back(&inventory.FieldByName(column.field));
  std::optional<PictureNames> pictures;
  if (columns.HasPicture()) pictures.emplace(data_);

  int64_t done = 0;
  for (inventory.First(); !inventory.Eof(); inventory.Next()) {
    const int32_t id = idField.AsInteger();
    // Replaces the previous row's cells, leaving just the ID to append to.
    cells.assign(1, std::to_string(id));
    // Guarding comes after formatting, so a negative amount such as "-0.05" also gets an
    // apostrophe.
    for (size_t i = 0; i < fields.size(); ++i)
      cells.push_back(FormulaGuard::Guarded(FormatCell(columns.Columns()[i], *fields[i])));
    if (pictures) cells.push_back(pictures->Of(id));
    writer.WriteRow(cells);
    // Counted after the row is written, so the first report says 1.
    report.Rows(TransferStep::kExporting, ++done, total);
  }
  writer.Flush();
  inventory.Close();
  return done;
}

}  // namespace transfer
