#include "imaging/BmpDecoder.h"

#include "imaging/ByteView.h"
#include "imaging/DibDecoder.h"

namespace imaging {

namespace {
constexpr uint64_t kFileHeaderSize = 14;
constexpr uint64_t kMinHeaderSize = 12;
}  // namespace

bool DecodeBmp(const uint8_t* data, size_t size, RgbImage& out, std::string& error, const DecodeLimits& limits) {
  ByteView file(data, size);
  if (!file.Has(0, kFileHeaderSize) || data[0] != 'B' || data[1] != 'M') {
    error = "BMP: not a bitmap file";
    return false;
  }
  uint32_t pixelOffset = 0;
  file.U32(10, pixelOffset);
  DibHeader header;
  if (!ParseDibHeader(file.From(kFileHeaderSize), false, header, error, limits)) return false;
  // Some writers leave the pixel offset zero; the pixels then follow the colour table. Otherwise the
  // offset wins (core-header files may carry a shorter colour table than their depth implies).
  uint64_t pixelsAt = pixelOffset;
  if (pixelsAt < kFileHeaderSize + kMinHeaderSize) pixelsAt = kFileHeaderSize + header.pixelOffset;
  if (pixelsAt > size) {
    error = "BMP: pixel data missing";
    return false;
  }
  return DecodeDibPixels(header, file.From(pixelsAt), out, error, nullptr, limits);
}

}  // namespace imaging
