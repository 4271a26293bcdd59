// What a decoder gives back, and how a caller tells it the smallest size it will draw at (which
// lets the JPEG decoder reduce the picture while decoding).
#pragma once

#include <functional>

#include "imaging/RgbImage.h"

namespace imaging {

struct PictureSize {
  int width = 0;
  int height = 0;
};

// Given the picture's upright size, the smallest size the caller will draw it at ({0, 0} for any).
using SizeWanted = std::function<PictureSize(PictureSize upright)>;

struct DecodedPicture {
  RgbImage image;    // the pixels, upright; smaller than `size` when the decoder reduced them
  PictureSize size;  // the picture's own upright size
};

}  // namespace imaging
