// JPEG decoding and encoding over libjpeg.
//
// Decoding can reduce the picture in the DCT domain (1/8, 2/8, ... 8/8), which is most of the speed
// of thumbnailing a camera photo: the decoder is told the smallest size the caller needs and picks
// the smallest scale that still gives at least that. The EXIF orientation is applied, so the result
// and its reported size are upright. Corrupt or truncated data, a size beyond the limit, an absurd
// number of progressive scans or a coefficient buffer beyond the memory cap all end in a clean failure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "imaging/DecodedPicture.h"
#include "imaging/PictureLimits.h"
#include "imaging/RgbImage.h"

namespace imaging {

bool DecodeJpeg(const uint8_t* data, size_t size, DecodedPicture& out, std::string& error,
                const SizeWanted& wanted = {}, const DecodeLimits& limits = {});

// The quality thumbnails are written at (libjpeg's scale, 4:2:0 chroma).
inline constexpr int kThumbnailJpegQuality = 85;

bool EncodeJpeg(const RgbImage& image, std::vector<uint8_t>& out, int quality = kThumbnailJpegQuality);

// The scale numerator (of 8) for a w x h picture to be at least wantW x wantH.
int JpegScaleFor(int width, int height, int wantWidth, int wantHeight);

}  // namespace imaging
