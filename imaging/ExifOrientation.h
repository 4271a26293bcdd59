// The orientation tag of a JPEG's EXIF block, and turning a decoded picture upright by it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "imaging/RgbImage.h"

namespace imaging {

// Orientation 1..8 from the payload of an APP1 marker ("Exif\0\0" then a TIFF header). Any block
// that is not EXIF, is cut short or holds no valid tag gives 1 (as stored).
int ExifOrientationOf(const uint8_t* app1, size_t size);

// True for the orientations that swap width and height (5 to 8).
inline bool OrientationSwapsSides(int orientation) { return orientation >= 5 && orientation <= 8; }

// Turns source upright for the orientation (1 leaves it as it is). False when the memory for the
// turned picture cannot be had.
bool ApplyOrientation(RgbImage& image, int orientation);

}  // namespace imaging
