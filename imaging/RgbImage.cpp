/*
 * Allocates, frees and fills the packed pixel buffer; size and stride are set after the memory is
 * had, so a failed Allocate leaves an empty image.
 */
#include "imaging/RgbImage.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace imaging {

bool RgbImage::Allocate(int width, int height, Rgb fill, uint64_t maxPixels) {
  Clear();
  if (!SizeWithinLimit(width, height, maxPixels)) return false;
  try {
    pixels_.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 3);
  } catch (const std::bad_alloc&) {
    Clear();
    return false;
  }
  width_ = width;
  height_ = height;
  stride_ = static_cast<size_t>(width) * 3;
  Fill(fill);
  return true;
}

void RgbImage::Clear() {
  // Swapping with a fresh vector gives the memory back, where clear() would keep the capacity.
  std::vector<uint8_t>().swap(pixels_);
  width_ = height_ = 0;
  stride_ = 0;
}

void RgbImage::Fill(Rgb c) {
  if (pixels_.empty()) return;
  // A grey has three equal bytes, so one memset does; other colours are painted in row 0 and
  // copied down.
  if (c.r == c.g && c.g == c.b) {
    std::memset(pixels_.data(), c.r, pixels_.size());
    return;
  }
  uint8_t* row0 = Row(0);
  for (int x = 0; x < width_; ++x) SetPixel(x, 0, c);
  for (int y = 1; y < height_; ++y) std::memcpy(Row(y), row0, stride_);
}

}  // namespace imaging
