// CreateThumb: the one fit-and-centre rendering of a picture into a rectangle, used for every
// thumbnail, picture element, viewer area and found-pictures tile.
//
// Placement follows fixed integer arithmetic so every window lays pictures out alike:
//   A = picture width * 100 / picture height (100 when the height is below 1, 0 for an undecoded
//   kind); R = target width * 100 / target height; all divisions truncate.
//   Letter-box: A < R: drawn height H, width H * A / 100, left (W - width) / 2, top 0;
//               otherwise drawn width W, height W * 100 / A, top (H - height) / 2, left 0.
//   Tile:       A <= 100 fits by height as above; wider pictures are drawn W wide and W * 100 / A
//               high, centred vertically, cut off where they pass the tile.
// A = 0 (a picture far taller than wide, or nothing decoded) always takes the fit-by-height branch,
// so nothing divides by zero; its drawn width is then 0 and only the background shows.
//
// The result is a JPEG (quality kThumbnailJpegQuality) of a W x H bitmap filled with the
// background colour with the picture stretch-drawn (area-averaged) into its rectangle. JPEGs are
// decoded at the smallest DCT scale still at least the drawn size, which makes a camera photo's
// thumbnail cheap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "imaging/PictureLimits.h"
#include "imaging/PictureMessages.h"
#include "imaging/PictureTarget.h"
#include "imaging/Resampler.h"
#include "imaging/RgbImage.h"

namespace imaging {

enum class ThumbFit {
  kLetterbox,  // fitted inside, letter-boxed in the background colour
  kTile,       // the found-pictures tile: by height up to square, else by width and cropped
};

// A for a picture of that size.
int PictureAspect(int64_t width, int64_t height);

// Where a picture of aspect A lands in a W x H bitmap whose window has aspect R.
DrawRect ThumbPlacement(int64_t pictureAspect, int64_t targetAspect, int width, int height, ThumbFit fit);

// Renders the picture in stream (decoded as upperExtension says) into target. The target's own
// width and height give R; callers pass them as width and height too.
PictureResult CreateThumb(std::span<const uint8_t> stream, PictureTarget& target, int width, int height,
                          std::string_view upperExtension, Rgb background = kWhite, ThumbFit fit = ThumbFit::kLetterbox,
                          const DecodeLimits& limits = {});

}  // namespace imaging
