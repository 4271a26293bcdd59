/*
 * Keeps each picture as a pair: a row in the Images table and a file in the images folder, tied
 * together by record ID, SecID and graphic type. Storing copies the file first and then posts the
 * row; deleting one picture unlinks the file first and leaves the row alone when that fails. The
 * table images_ is opened and closed inside the operations that need it. The one query_ both holds
 * the list the caller steps through and runs the delete statements, so after a delete statement
 * the list is closed and QueryRecordPictures has to run again.
 */
#include "records/PictureStore.h"

#include <fcntl.h>
#include <unistd.h>

#include "engine/client/TffQuery.h"
#include "engine/client/TffTable.h"
#include "inventory/DatabaseErrors.h"
#include "inventory/InventoryTableLayouts.h"
#include "inventory/PictureFileCopy.h"
#include "inventory/PictureNaming.h"
#include "inventory/PictureRows.h"
#include "platform/PathResolver.h"
#include "platform/UserMessages.h"
#include "reports/ReportPictures.h"

namespace records {

using inventory::PictureNaming;
using Columns = inventory::ImagesColumns;

namespace {

constexpr const char* kMsgSaveFailed = "Error in saving Picture, Photo not saved.";

// Opens the file for real, so a missing file and one without read permission are refused alike.
// O_CLOEXEC keeps the descriptor from leaking into a program started meanwhile.
bool CanOpenForReading(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

}  // namespace

PictureStore::PictureStore(ff::TffTable& images, ff::TffQuery& query, platform::UserMessages& messages)
    : images_(images), query_(query), messages_(messages) {}

// For id 12 and secID 3 this gives "DELETE FROM Images where (Images.ID = 12 AND Images.SecID =
// 3)". Both values are integers, so nothing needs quoting.
std::string PictureStore::DeletePictureStatement(int32_t id, int32_t secID) {
  return std::string("DELETE FROM Images where ") + "(Images.ID = " + std::to_string(id) +
         " AND Images.SecID = " + std::to_string(secID) + ")";
}

std::string PictureStore::DeleteRecordPicturesStatement(int32_t id) {
  return std::string("DELETE FROM Images where ") + "Images.ID = " + std::to_string(id);
}

// ---------------------------------------------------------------------------------------------
// The pictures query

bool PictureStore::QueryRecordPictures(int32_t id) {
  bool found = false;
  const bool ran = inventory::WithoutDatabaseError([&] {
    // The query may still hold another record's list, or a statement that failed in RunStatement
    // before its Unprepare, so it is closed and unprepared before the new text goes in.
    query_.Close();
    query_.Unprepare();
    query_.SetSQLText(reports::ImagesQueryPictures::PicturesStatement(id));
    query_.Prepare();
    query_.Open();
    found = !query_.IsEmpty();
  });
  if (!ran) {
    messages_.ShowMessage("Query Error Finding Image.");
    return false;
  }
  if (found) query_.First();
  return found;
}

void PictureStore::CloseQuery() { query_.Close(); }

int PictureStore::PictureCount() {
  if (!query_.Active()) return 0;
  return static_cast<int>(query_.RecordCount());
}

PictureRow PictureStore::CurrentRow() {
  PictureRow row;
  // With no row to read, the default row goes back, with both IDs 0 and an empty type.
  if (!query_.Active() || query_.IsEmpty()) return row;
  row.id = query_.FieldByName(Columns::kID).AsInteger();
  row.secID = query_.FieldByName(Columns::kSecID).AsInteger();
  row.graphicType = query_.FieldByName(Columns::kGraphicType).AsString();
  return row;
}

std::string PictureStore::CurrentThumbnail() {
  if (!query_.Active() || query_.IsEmpty()) return {};
  return query_.FieldByName(Columns::kThumbnail).AsString();
}

std::optional<int32_t> PictureStore::HighestSecID() {
  if (!query_.Active() || query_.IsEmpty()) return std::nullopt;
  // This moves the query to its last row, so a caller in the middle of the list loses its place.
  // The last row has the highest SecID because the list is in SecID order.
  query_.Last();
  return query_.FieldByName(Columns::kSecID).AsInteger();
}

std::optional<std::string> PictureStore::PictureFile(int32_t id, int32_t secID, std::string_view graphicType) const {
  std::optional<std::string> path = PictureNaming::PictureFile(imagesFolder_, id, secID, graphicType);
  if (path) *path = platform::ResolvePath(*path);
  return path;
}

// ---------------------------------------------------------------------------------------------
// Storing

bool PictureStore::OpenImagesTable(bool showError) {
  const bool opened = inventory::WithoutDatabaseError([&] {
    // CleanUpOrphanPictures relies on this index: it makes the last row the one with the highest
    // record ID.
    images_.SetIndexName(Columns::kInvIDIndex);
    images_.Open();
  });
  if (!opened && showError) messages_.ShowMessage("Error, Cannot open Images table.");
  return opened;
}

void PictureStore::CloseImagesTable() {
  inventory::WithoutDatabaseError([&] { images_.Close(); });
}

bool PictureStore::StorePicture(const std::string& path, int32_t id, int32_t secID,
                                const std::vector<uint8_t>& thumbnail) {
  // The source is tried before the table is opened or anything is copied, so a bad path leaves
  // nothing to undo.
  if (!CanOpenForReading(path)) {
    messages_.ShowMessage("Cannot Open Image File " + path);
    return false;
  }
  if (!OpenImagesTable(true)) return false;
  const std::string graphicType = PictureNaming::StoredGraphicType(path);
  const std::optional<std::string> copy = PictureFile(id, secID, graphicType);
  std::string error;
  // The tests run left to right: a SecID below 1 or a type without a file name stops here, before
  // *copy is used. No row has been posted yet, so closing the table is enough.
  if (secID < 1 || !copy || !inventory::PictureFileCopy::Copy(path, *copy, error)) {
    CloseImagesTable();
    messages_.ShowMessage(kMsgSaveFailed);
    return false;
  }
  const bool posted = PostRow(id, secID, graphicType, thumbnail);
  CloseImagesTable();
  if (!posted) {
    // No row names the copy, so it goes too.
    ::unlink(copy->c_str());
    messages_.ShowMessage(kMsgSaveFailed);
    return false;
  }
  return true;
}

bool PictureStore::PostRow(int32_t id, int32_t secID, const std::string& graphicType,
                           const std::vector<uint8_t>& thumbnail) {
  return inventory::WithoutDatabaseError(
      [&] { inventory::PictureRows::Append(images_, id, secID, graphicType, thumbnail); });
}

// ---------------------------------------------------------------------------------------------
// Deleting

bool PictureStore::DeleteFile(const PictureRow& picture) const {
  const std::optional<std::string> path = PictureFile(picture.id, picture.secID, picture.graphicType);
  return path && ::unlink(path->c_str()) == 0;
}

bool PictureStore::RunStatement(const std::string& statement) {
  return inventory::WithoutDatabaseError([&] {
    // Closing ends any list left open for navigation, since the statement runs on the same query.
    query_.Close();
    query_.SetSQLText(statement);
    query_.Prepare();
    query_.ExecSQL();
    query_.Unprepare();
  });
}

PictureStore::Deleted PictureStore::DeletePicture(const PictureRow& picture) {
  // The row holds what is needed to name the file, so it stays as long as the file could not be
  // removed.
  if (!DeleteFile(picture)) return Deleted::kFileKept;
  if (!RunStatement(DeletePictureStatement(picture.id, picture.secID))) {
    messages_.ShowMessage("Query Error Deleting Image.");
    return Deleted::kFailed;
  }
  return Deleted::kDeleted;
}

bool PictureStore::CleanUpOrphanPictures(const std::function<bool(int32_t)>& recordExists) {
  if (!OpenImagesTable(false)) return true;
  // Stays empty when the table has no rows or reading it fails; either way there is nothing to
  // clean up and the result is true.
  std::optional<int32_t> highest;
  inventory::WithoutDatabaseError([&] {
    images_.Last();
    if (!images_.IsEmpty()) highest = images_.FieldByName(Columns::kID).AsInteger();
  });
  CloseImagesTable();
  // One ID is looked at per call. With pictures under IDs 7, 8 and 9 and no record 9, the pictures
  // of 9 go and 8 is not examined.
  if (!highest || recordExists(*highest)) return true;
  const int32_t orphan = *highest;
  if (QueryRecordPictures(orphan)) {
    // Files go before rows, because the file names are built from the SecID and type in those
    // rows.
    for (query_.First(); !query_.Eof(); query_.Next()) DeleteFile(CurrentRow());
  }
  CloseQuery();
  if (!RunStatement(DeleteRecordPicturesStatement(orphan))) {
    messages_.ShowMessage("Query Error Deleting Image records.");
    return false;
  }
  return true;
}

}  // namespace records
