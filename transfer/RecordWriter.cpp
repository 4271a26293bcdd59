/*
 * Writes one imported row at a time: the record first, then its new drop-down entries, then its
 * picture rows. The constructor opens the tables, looks up the fields and loads the existing
 * lists, so Write can work by column index: columns, fields_, lists_ and a row's values run in
 * parallel. Picture files are only queued with the staging here, and the caller copies them later.
 * Failures leave as exceptions, and the caller must roll back what earlier steps wrote.
 */
#include "transfer/RecordWriter.h"

#include <stdexcept>

#include "imaging/PictureKind.h"
#include "imaging/PictureLoading.h"
#include "imaging/Thumbnail.h"
#include "inventory/DropDownLists.h"
#include "inventory/ElementKind.h"
#include "inventory/InventoryDatabase.h"
#include "inventory/InventoryTableLayouts.h"
#include "inventory/PictureNaming.h"
#include "inventory/PictureRows.h"
#include "platform/UserMessages.h"
#include "platform/Win1252.h"

namespace transfer {

namespace {

std::string ListKey(std::string_view item) { return inventory::DropDownLists::EntryKey(item); }

}  // namespace

RecordWriter::RecordWriter(inventory::InventoryDatabase& data, const RecordColumns& columns,
                           std::optional<std::string> picturesFrom, PictureStaging& staging,
                           platform::UserMessages& messages)
    : data_(data), columns_(columns), picturesFrom_(std::move(picturesFrom)), staging_(staging), messages_(messages) {
  ff::TffTable& inventory = data_.rbfftCurInventory;
  if (!inventory.Active()) inventory.Open();
  // The field pointers belong to the table; the writer only borrows them.
  idField_ = &inventory.FieldByName(rb::InventoryWordIndex::kKeyFieldName);
  inventory::InventoryDefinition definition = data_.Definition(messages_);
  for (const RecordColumn& column : columns_.Columns()) {
    fields_.push_back(&inventory.FieldByName(column.field));
    // Added before the kind is tested, so that columns without a list get an empty set and
    // lists_[i] still belongs to column i.
    std::unordered_set<std::string>& list = lists_.emplace_back();
    if (column.kind != inventory::ekDropDown) continue;
    std::optional<std::vector<std::string>> items = definition.Lists().ReadItems(column.name);
    if (!items)
      throw std::runtime_error("The list of \"" + platform::Win1252ToUtf8(column.name) + "\" cannot be read.");
    for (const std::string& item : *items) list.insert(ListKey(item));
  }
  if (picturesFrom_) {
    images_.SetDatabaseName(data_.ffdbInventory.DatabaseName());
    images_.SetSessionName(data_.ffsInventory.SessionName());
    images_.SetTableName(inventory::kImagesTable);
    images_.Open();
  }
}

RecordWriter::~RecordWriter() = default;

void RecordWriter::Write(const ImportRow& row, int32_t id, const ImportRows& rows) {
  ff::TffTable& inventory = data_.rbfftCurInventory;
  inventory.Append();
  try {
    idField_->SetAsInteger(id);
    for (size_t i = 0; i < fields_.size(); ++i)
      if (row.values[i]) StoreCell(*row.values[i], *fields_[i]);
    inventory.Post();
  } catch (...) {
    // A failure before the record is posted leaves the table in its insert state; Cancel drops the
    // unfinished record so the table can be used again.
    if (inventory.State() != ff::dsBrowse) inventory.Cancel();
    throw;
  }
  AddToLists(row);
  if (picturesFrom_) StorePictures(row, id, rows);
}

void RecordWriter::AddToLists(const ImportRow& row) {
  inventory::DropDownLists lists = data_.Definition(messages_).Lists();
  for (size_t i = 0; i < fields_.size(); ++i) {
    const RecordColumn& column = columns_.Columns()[i];
    if (column.kind != inventory::ekDropDown || !row.values[i]) continue;
    const std::string& text = row.values[i]->text;
    std::string key = ListKey(text);
    // Blank values never become entries. Comparing keys means that "Red" is not added to a list
    // already holding "RED".
    if (key.empty() || lists_[i].count(key)) continue;
    if (!lists.AppendItem(column.name, text))
      throw std::runtime_error("The list of \"" + platform::Win1252ToUtf8(column.name) + "\" cannot be written.");
    // Remembering the key stops a later row with the same value from appending it again.
    lists_[i].insert(std::move(key));
    ++listItems_;
  }
}

void RecordWriter::StorePictures(const ImportRow& row, int32_t id, const ImportRows& rows) {
  // The cell is used only to point a refusal at its column, so the fallback of 0 does not affect
  // what is stored.
  const size_t cell = rows.Binding().PicturesCell().value_or(0);
  int32_t secId = 0;
  for (const std::string& name : row.pictures) {
    std::string problem;
    // The checks made before writing began are repeated, because a file may have been moved or
    // changed since.
    std::optional<std::string> type = PictureTypeOf(name, problem);
    std::optional<std::string> source = type ? PictureSourceIn(*picturesFrom_, name, problem) : std::nullopt;
    std::vector<uint8_t> bytes;
    std::string error;
    if (source && !imaging::ReadPictureFile(*source, bytes, error)) {
      problem = "cannot be read (" + error + ")";
      source.reset();
    }
    // The code below dereferences both type and source, so it relies on Refuse raising and not
    // returning.
    if (!source) rows.Refuse(row.line, cell, name, problem);
    imaging::PictureTarget target(kThumbnailWidth, kThumbnailHeight);
    // Cleared first, so a picture that cannot be decoded still has a defined thumbnail to store.
    imaging::ClearPicture(target);
    const imaging::PictureResult made =
        imaging::CreateThumb(bytes, target, kThumbnailWidth, kThumbnailHeight, imaging::LoadingExtension(*source));
    if (!made)
      messages_.ShowMessage("Line " + std::to_string(row.line) + ": the picture " + QuotedCell(name) +
                            " could not be decoded" + (made.detail.empty() ? "" : " (" + made.detail + ")") +
                            "; it is stored with a plain thumbnail.");
    const std::vector<uint8_t> thumbnail = target.ThumbnailStream();
    // Numbering starts at 1 for each record and follows the cell's order: "a.jpeg;b.gif" in record
    // 17 become "17_1.jpg" and "17_2.gif".
    ++secId;
    inventory::PictureRows::Append(images_, id, secId, *type, thumbnail);
    // The row and the queued copy take the same id, secId and type, which ties the file name to
    // its row.
    staging_.Add(*source, inventory::PictureNaming::PictureFileName(id, secId, *type));
    ++pictures_;
  }
}

}  // namespace transfer
