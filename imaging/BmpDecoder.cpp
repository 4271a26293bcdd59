#include "imaging/BmpDecoder.h"

#include "imaging/ByteView.h"
#include "imaging/DibDecoder.h"

namespace imaging {

namespace {
constexpr uint64_t kFileHeaderSize = 14;
}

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
  // Some writers leave the pixel offset zero or pointing into the header; the pixels then follow
  // the colour table.
  uint64_t pixelsAt = pixelOffset;
  if (pixelsAt < kFileHeaderSize + header.pixelOffset) pixelsAt = kFileHeaderSize + header.pixelOffset;
  if (pixelsAt > size) {
    error = "BMP: pixel data missing";
    return false;
  }
  return DecodeDibPixels(header, file.From(pixelsAt), out, error, nullptr, limits);
}

}  // namespace imaging
