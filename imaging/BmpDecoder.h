// Windows bitmap files (".BMP"): the 14-byte file header and the device-independent bitmap after it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "imaging/PictureLimits.h"
#include "imaging/RgbImage.h"

namespace imaging {

bool DecodeBmp(const uint8_t* data, size_t size, RgbImage& out, std::string& error, const DecodeLimits& limits = {});

}  // namespace imaging
