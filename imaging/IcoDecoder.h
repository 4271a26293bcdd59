// Windows icon files (".ICO"; cursor files too): the best image of the file, that is the largest,
// then the deepest, among those we can decode. Transparent pixels (AND mask or alpha) are blended
// onto white. PNG-compressed images are skipped: when the file holds nothing else it is refused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "imaging/PictureLimits.h"
#include "imaging/RgbImage.h"

namespace imaging {

bool DecodeIco(const uint8_t* data, size_t size, RgbImage& out, std::string& error, const DecodeLimits& limits = {});

}  // namespace imaging
