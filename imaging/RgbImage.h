// A 24-bit RGB picture held in memory: the one picture type the decoders produce, the thumbnail code
// draws and the windows show (through the Qt adapter). Rows are packed (stride = width * 3).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "imaging/PictureLimits.h"

namespace imaging {

struct Rgb {
  uint8_t r = 0;
  uint8_t g = 0;
  uint8_t b = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

inline constexpr Rgb kWhite{255, 255, 255};

class RgbImage {
 public:
  RgbImage() = default;

  // Makes the image width x height, every pixel fill. False, leaving the image empty, when a side is
  // not positive, the size is beyond maxPixels or the memory cannot be had.
  bool Allocate(int width, int height, Rgb fill = kWhite, uint64_t maxPixels = kMaxPicturePixels);
  void Clear();

  int Width() const { return width_; }
  int Height() const { return height_; }
  size_t Stride() const { return stride_; }
  bool Empty() const { return width_ == 0; }

  uint8_t* Row(int y) { return pixels_.data() + static_cast<size_t>(y) * stride_; }
  const uint8_t* Row(int y) const { return pixels_.data() + static_cast<size_t>(y) * stride_; }

  Rgb Pixel(int x, int y) const {
    const uint8_t* p = Row(y) + static_cast<size_t>(x) * 3;
    return {p[0], p[1], p[2]};
  }
  void SetPixel(int x, int y, Rgb c) {
    uint8_t* p = Row(y) + static_cast<size_t>(x) * 3;
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
  }
  void Fill(Rgb c);

 private:
  int width_ = 0;
  int height_ = 0;
  size_t stride_ = 0;
  std::vector<uint8_t> pixels_;
};

}  // namespace imaging
