/*
 * Adds picture rows, and deletes them by walking the table along its ID index from a starting ID.
 * The file names of deleted rows are collected in files_, and RemoveFiles unlinks them afterwards.
 * The caller must commit between the two; after a rollback the object must be dropped without
 * calling RemoveFiles, since the list still names files of restored rows.
 */
#include "inventory/PictureRows.h"

#include <unistd.h>

#include <cerrno>
#include <optional>
#include <system_error>

#include "engine/client/TffDatabase.h"
#include "engine/client/TffTable.h"
#include "inventory/InventoryTableLayouts.h"
#include "inventory/PictureNaming.h"
#include "platform/PathResolver.h"

namespace inventory {

using C = ImagesColumns;

void PictureRows::Append(ff::TffTable& images, int32_t id, int32_t secID, const std::string& graphicType,
                         const std::vector<uint8_t>& thumbnail) {
  images.Append();
  try {
    images.FieldByName(C::kID).SetAsInteger(id);
    images.FieldByName(C::kSecID).SetAsInteger(secID);
    images.FieldByName(C::kGraphicType).SetAsString(graphicType);
    // The string is built from the whole range of bytes, so zero bytes inside the picture are
    // included.
    images.FieldByName(C::kThumbnail).SetAsString(std::string(thumbnail.begin(), thumbnail.end()));
    images.Post();
  } catch (...) {
    if (images.State() != ff::dsBrowse) images.Cancel();
    throw;
  }
}

PictureRows::PictureRows(ff::TffDatabase& database, ff::TffTable& images, std::string imagesFolder)
    : database_(database), images_(images), imagesFolder_(std::move(imagesFolder)) {}

// False means there is no table, so nothing to delete.
bool PictureRows::Open() {
  if (images_.Active()) {
    if (images_.IndexName() != C::kInvIDIndex) images_.SetIndexName(C::kInvIDIndex);
    return true;
  }
  if (!database_.TableExists(images_.TableName())) return false;
  images_.SetIndexName(C::kInvIDIndex);
  images_.Open();
  return true;
}

// The walk stops at the first row that fails wanted, which is enough only because the index keeps
// the IDs in rising order. For first = 5 over IDs 3, 5, 5, 8, DeleteRowsOf removes both 5s and
// DeleteRowsFrom the 8 as well.
void PictureRows::DeleteRows(int32_t first, bool (*wanted)(int32_t id, int32_t first)) {
  if (!Open()) return;
  ff::TField& idField = images_.FieldByName(C::kID);
  images_.SetKey();
  idField.SetAsInteger(first);
  images_.GotoNearest();
  while (!images_.Eof() && wanted(idField.AsInteger(), first)) {
    const int32_t id = idField.AsInteger();
    const int32_t secID = images_.FieldByName(C::kSecID).AsInteger();
    // Without a folder a name would be taken from wherever the program stands.
    std::optional<std::string> file =
        PictureNaming::PictureFile(imagesFolder_, id, secID, images_.FieldByName(C::kGraphicType).AsString());
    if (file && !imagesFolder_.empty()) files_.push_back(std::move(*file));
    // The cursor moves on to the next row.
    images_.Delete();
  }
}

void PictureRows::DeleteRowsOf(int32_t id) {
  DeleteRows(id, [](int32_t row, int32_t wanted) { return row == wanted; });
}

void PictureRows::DeleteRowsFrom(int32_t first) {
  DeleteRows(first, [](int32_t row, int32_t from) { return row >= from; });
}

void PictureRows::RemoveFiles() {
  // The first failure is kept and raised at the end, so one stubborn file does not stop the others
  // from being unlinked.
  std::optional<std::system_error> failure;
  for (const std::string& file : files_) {
    // Names are matched without regard to case: the copy is unlinked as it is spelt on disk.
    const std::string path = platform::ResolvePath(file);
    if (::unlink(path.c_str()) != 0 && errno != ENOENT && !failure)
      failure.emplace(errno, std::generic_category(), "Cannot delete the picture file " + path);
  }
  files_.clear();
  if (failure) throw *failure;
}

}  // namespace inventory
