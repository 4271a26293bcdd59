// Decoding a picture held in memory by its kind: the one entry the thumbnail code, the bitmap
// converter, the command-line tool and the fuzzer use.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "imaging/DecodedPicture.h"
#include "imaging/PictureKind.h"
#include "imaging/PictureLimits.h"

namespace imaging {

struct DecodeOptions {
  SizeWanted wanted;  // JPEG only: lets the decoder reduce the picture; empty for full size
  DecodeLimits limits;
};

// Decodes data as kind. False with a reason in error for a picture that cannot be decoded, and for
// kNone, which callers handle before. Metafiles are drawn by the rasterizer the window system
// installs (Metafile.h); without one they fail here too.
bool DecodePicture(PictureKind kind, const uint8_t* data, size_t size, DecodedPicture& out, std::string& error,
                   const DecodeOptions& options = {});

// The picture's upright size, decoding no more than that takes: a GIF's headers, a JPEG at its
// smallest scale. False with a reason in error as for DecodePicture.
bool ReadPictureSize(PictureKind kind, const uint8_t* data, size_t size, PictureSize& upright, std::string& error);

}  // namespace imaging
