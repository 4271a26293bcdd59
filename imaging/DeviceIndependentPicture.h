// The device-independent form of a 24-bit bitmap that printing works from: a 40-byte bitmap info
// header and the pixel block (rows bottom-up, blue-green-red, each row padded to 4 bytes).
#pragma once

#include <cstdint>
#include <vector>

#include "imaging/RgbImage.h"

namespace imaging {

struct DeviceIndependentPicture {
  std::vector<uint8_t> header;
  std::vector<uint8_t> pixels;
  int width = 0;
  int height = 0;
};

// False for an empty bitmap or when the memory cannot be had.
bool MakeDeviceIndependentPicture(const RgbImage& bitmap, DeviceIndependentPicture& out);

}  // namespace imaging
