/*
 * Builds an uncompressed 24-bit bitmap in memory from an RgbImage, with the header and the pixels
 * in separate vectors. The result is cleared first and its width and height are set last, so both
 * stay zero after a failure. One pass over the picture turns the rows upside down and swaps red
 * with blue.
 */
#include "imaging/DeviceIndependentPicture.h"

#include <new>

#include "imaging/DibDecoder.h"

namespace imaging {

namespace {

constexpr uint32_t kInfoHeaderSize = 40;

void PutU32(std::vector<uint8_t>& out, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

}  // namespace

bool MakeDeviceIndependentPicture(const RgbImage& bitmap, DeviceIndependentPicture& out) {
  out = DeviceIndependentPicture{};
  if (bitmap.Empty()) return false;
  const uint64_t rowBytes = DibRowBytes(bitmap.Width(), 24);
  const uint64_t imageBytes = rowBytes * static_cast<uint64_t>(bitmap.Height());
  try {
    // The zero fill also supplies the row padding: 5 pixels take 15 bytes of a 16-byte row, and
    // the last byte stays 0.
    out.pixels.assign(static_cast<size_t>(imageBytes), 0);
  } catch (const std::bad_alloc&) {
    out.pixels.clear();
    return false;
  }
  // Fields not written below stay zero, among them the compression, where 0 means uncompressed.
  out.header.assign(kInfoHeaderSize, 0);
  PutU32(out.header, 0, kInfoHeaderSize);
  PutU32(out.header, 4, static_cast<uint32_t>(bitmap.Width()));
  PutU32(out.header, 8, static_cast<uint32_t>(bitmap.Height()));  // positive: bottom-up
  out.header[12] = 1;                                             // planes
  out.header[14] = 24;                                            // bits per pixel
  PutU32(out.header, 20, static_cast<uint32_t>(imageBytes));
  for (int y = 0; y < bitmap.Height(); ++y) {
    const uint8_t* in = bitmap.Row(y);
    uint8_t* row = out.pixels.data() + rowBytes * static_cast<uint64_t>(bitmap.Height() - 1 - y);
    for (int x = 0; x < bitmap.Width(); ++x, in += 3, row += 3) {
      row[0] = in[2];
      row[1] = in[1];
      row[2] = in[0];
    }
  }
  out.width = bitmap.Width();
  out.height = bitmap.Height();
  return true;
}

}  // namespace imaging
