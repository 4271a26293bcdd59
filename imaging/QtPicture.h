// The bridge from the picture core to the windows: our bitmaps as QImages, and the messages of a
// picture operation shown through the program's message service.
#pragma once

#include <QImage>

#include "imaging/PictureMessages.h"
#include "imaging/RgbImage.h"

namespace imaging {

// A deep copy (the QImage owns its pixels); a null QImage for an empty bitmap.
QImage ToQImage(const RgbImage& image);

// Shows each message of result in its own box; gives result.ok so callers can write
// `if (!ShowPictureMessages(CreateThumb(...))) return false;`.
bool ShowPictureMessages(const PictureResult& result);

}  // namespace imaging
