// Loading picture files and stored thumbnails into a picture target, and clearing one.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "imaging/PictureMessages.h"
#include "imaging/PictureTarget.h"

namespace imaging {

// Reads a whole picture file. False with the platform's file-open message in error when the file
// is missing, unreadable or beyond kMaxPictureFileBytes.
bool ReadPictureFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error);

// Clears target to white, then renders the file into it at the target's size (CreateThumb with the
// loading extension, ".WMF" taken as ".EMF", and white). A file that cannot be read gives
// kFileUnreadable with the file-open message; the target stays white.
PictureResult LoadPictureFile(const std::string& path, PictureTarget& target);

// Clears target to white and, when the Thumbnail BLOB is not empty, shows the JPEG in it and gives
// the row's GraphicType; "" for an empty BLOB. A BLOB that is not a readable JPEG leaves the target
// white (the row's type is still given, since the picture itself exists).
std::string ShowThumbnail(std::span<const uint8_t> thumbnail, const std::string& graphicType, PictureTarget& target);

// Paints the whole target white: a white bitmap of its size becomes its picture.
void ClearPicture(PictureTarget& target);

}  // namespace imaging
