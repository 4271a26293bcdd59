// Limits that keep a hostile picture file from taking the machine.
//
// A picture may have at most kMaxPicturePixels pixels (200 million, for example 16 330 x 12 247;
// 600 MB as a 24-bit bitmap) and at most kMaxPictureSide pixels on either side (the most a JPEG or
// GIF can have; it also keeps the resampler's tables small). Every decoder reads the size from the
// header, checks that both sides are positive and within the limits, and only then allocates; so
// width * height * 3 (computed in 64 bits) can never overflow, and a header claiming 100 000 x
// 100 000 pixels is refused before any memory is taken. A progressive JPEG's coefficient buffers
// are capped at 4 bytes per allowed pixel. Picture files above kMaxPictureFileBytes are not read.
#pragma once

#include <cstddef>
#include <cstdint>

namespace imaging {

inline constexpr uint64_t kMaxPicturePixels = 200'000'000;
inline constexpr int64_t kMaxPictureSide = 65535;
inline constexpr uint64_t kMaxPictureFileBytes = uint64_t{1} << 30;

struct DecodeLimits {
  uint64_t maxPixels = kMaxPicturePixels;
};

// True when width x height is a picture size we are willing to allocate.
inline bool SizeWithinLimit(int64_t width, int64_t height, uint64_t maxPixels) {
  if (width <= 0 || height <= 0) return false;
  if (width > kMaxPictureSide || height > kMaxPictureSide) return false;
  return static_cast<uint64_t>(width) * static_cast<uint64_t>(height) <= maxPixels;
}

}  // namespace imaging
