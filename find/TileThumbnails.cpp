/*
 * Looks up a record's stored thumbnail and scales it into a picture of the tile's size. Draw finds
 * pictures only between a successful Open and the next Close; otherwise it returns an empty one. A
 * thumbnail that cannot be read or drawn also gives an empty picture, and the first failure's
 * messages wait for TakeMessages.
 */
#include "find/TileThumbnails.h"

#include <exception>
#include <span>

#include "engine/client/Field.h"
#include "engine/client/TffTable.h"
#include "imaging/Thumbnail.h"
#include "inventory/InventoryTableLayouts.h"
#include "platform/ProgramLog.h"

namespace find {

namespace {
using Columns = inventory::ImagesColumns;
// Thumbnails are always stored as JPEG.
constexpr const char* kThumbnailKind = ".JPG";
}  // namespace

bool TileThumbnails::Open() {
  Close();
  try {
    images_.SetIndexName(Columns::kInvIDIndex);
    images_.Open();
    opened_ = true;
  } catch (const std::exception& error) {
    // Tiles without thumbnails still show their records; the reason goes to the log.
    qCWarning(platform::lcPictures) << "the thumbnails could not be opened:" << error.what();
    // opened_ is still false here, so the class's own Close would return without touching the
    // table.
    images_.Close();
  }
  return opened_;
}

void TileThumbnails::Close() {
  if (!opened_) return;
  // Cleared before the attempt, so a close that throws is not tried again by the destructor.
  opened_ = false;
  try {
    images_.Close();
  } catch (const std::exception& error) {
    // Nothing was written through it; a failed close leaves nothing to keep but its reason.
    qCWarning(platform::lcPictures) << "closing the thumbnails:" << error.what();
  }
}

std::string TileThumbnails::FirstThumbnail(int32_t recordID) {
  if (!opened_) return {};
  // SetKey must come first: it makes the assignment below fill the search key instead of a
  // record's field. GotoKey then looks for an exact match, and a record without one gives an empty
  // string.
  images_.SetKey();
  images_.FieldByName(Columns::kID).SetAsInteger(recordID);
  if (!images_.GotoKey()) return {};
  return images_.FieldByName(Columns::kThumbnail).AsString();
}

imaging::RgbImage TileThumbnails::Draw(int32_t recordID) {
  std::string thumbnail;
  try {
    thumbnail = FirstThumbnail(recordID);
  } catch (const std::exception& error) {
    if (messages_.empty()) messages_.push_back(error.what());
    return {};
  }
  if (thumbnail.empty()) return {};
  imaging::PictureTarget target(tiles_.width, tiles_.height);
  const imaging::PictureResult drawn =
      imaging::CreateThumb(std::span(reinterpret_cast<const uint8_t*>(thumbnail.data()), thumbnail.size()), target,
                           tiles_.width, tiles_.height, kThumbnailKind, imaging::kWhite, imaging::ThumbFit::kTile);
  if (!drawn) {
    if (messages_.empty()) messages_ = drawn.messages;
    return {};
  }
  return target.Picture();
}

}  // namespace find
