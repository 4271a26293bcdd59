// GIF87a and GIF89a decoding over giflib: the first frame drawn on the logical screen, transparent
// and uncovered pixels left white (the background every caller draws on).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "imaging/PictureLimits.h"
#include "imaging/RgbImage.h"

namespace imaging {

bool DecodeGif(const uint8_t* data, size_t size, RgbImage& out, std::string& error, const DecodeLimits& limits = {});

// The size DecodeGif would give, read from the headers alone (no pixel is decoded).
bool ReadGifSize(const uint8_t* data, size_t size, int64_t& width, int64_t& height, std::string& error);

}  // namespace imaging
