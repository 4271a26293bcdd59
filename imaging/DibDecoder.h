// The device-independent bitmap inside a Windows bitmap file and inside each image of an icon:
// the info header (core, 40-byte and the later V2 to V5 forms), the colour table, bit fields, and
// the pixels at 1, 2, 4, 8, 16, 24 and 32 bits, stored bottom-up or top-down, RLE8 and RLE4.
//
// Everything is read through ByteView: a header or pixel block that is cut short is an error, never
// a read past the end. Pixels an RLE stream does not reach stay white.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "imaging/ByteView.h"
#include "imaging/PictureLimits.h"
#include "imaging/RgbImage.h"

namespace imaging {

struct DibHeader {
  int width = 0;
  int height = 0;  // of the picture (for an icon image, half the stored height)
  bool topDown = false;
  int bitCount = 0;
  uint32_t compression = 0;
  bool hasMasks = false;
  uint32_t masks[4] = {};  // red, green, blue, alpha
  std::vector<Rgb> palette;
  uint64_t pixelOffset = 0;  // from the start of the header, where the pixels follow the colour table
};

// Reads the header and colour table at the start of dib. inIcon: the stored height covers the
// picture and its AND mask.
bool ParseDibHeader(ByteView dib, bool inIcon, DibHeader& header, std::string& error, const DecodeLimits& limits = {});

// Bytes of one stored row of bitCount-bit pixels (rows are padded to 4 bytes).
uint64_t DibRowBytes(int width, int bitCount);

// Decodes the pixel block. alpha, when given and the picture is 32-bit without bit fields, receives
// the fourth byte of every pixel (row-major, top row first).
bool DecodeDibPixels(const DibHeader& header, ByteView pixels, RgbImage& out, std::string& error,
                     std::vector<uint8_t>* alpha = nullptr, const DecodeLimits& limits = {});

}  // namespace imaging
