/*
 * Reads the orientation out of an EXIF payload and turns an RGB picture by it. The parser settles
 * the byte order, follows the offset to the first directory and scans that one for the tag,
 * falling back to 1 on failure. The turn fills a second picture pixel by pixel, which then
 * replaces the first.
 */
#include "imaging/ExifOrientation.h"

#include <cstring>
#include <utility>

#include "imaging/ByteView.h"

namespace imaging {

namespace {

constexpr uint32_t kOrientationTag = 0x0112;
constexpr uint32_t kTypeShort = 3;
constexpr size_t kIfdEntrySize = 12;

}  // namespace

int ExifOrientationOf(const uint8_t* app1, size_t size) {
  ByteView block(app1, size);
  if (!block.Has(0, 6) || std::memcmp(app1, "Exif\0\0", 6) != 0) return 1;
  ByteView tiff = block.From(6);
  bool bigEndian = false;
  if (tiff.Has(0, 2) && tiff.Data()[0] == 'M' && tiff.Data()[1] == 'M')
    bigEndian = true;
  else if (!(tiff.Has(0, 2) && tiff.Data()[0] == 'I' && tiff.Data()[1] == 'I'))
    return 1;
  uint32_t magic = 0, ifdOffset = 0, count = 0;
  if (!tiff.U16(2, magic, bigEndian) || magic != 42) return 1;
  if (!tiff.U32(4, ifdOffset, bigEndian) || !tiff.U16(ifdOffset, count, bigEndian)) return 1;
  for (uint32_t i = 0; i < count; ++i) {
    // Offsets count from the TIFF header, and 2 skips the entry count: with the directory at 8,
    // entry 2 starts at 8 + 2 + 24 = 34. The sum is 64-bit so that a huge offset cannot wrap.
    uint64_t entry = uint64_t{ifdOffset} + 2 + uint64_t{i} * kIfdEntrySize;
    uint32_t tag = 0, type = 0, value = 0;
    if (!tiff.U16(entry, tag, bigEndian) || !tiff.U16(entry + 2, type, bigEndian)) return 1;
    if (tag != kOrientationTag) continue;
    // A SHORT fills the first two bytes of the four-byte value field in either byte order, so a
    // 16-bit read at +8 serves both.
    if (type != kTypeShort || !tiff.U16(entry + 8, value, bigEndian)) return 1;
    return value >= 1 && value <= 8 ? static_cast<int>(value) : 1;
  }
  return 1;
}

bool ApplyOrientation(RgbImage& image, int orientation) {
  if (orientation <= 1 || orientation > 8 || image.Empty()) return true;
  const int w = image.Width();
  const int h = image.Height();
  const bool swap = OrientationSwapsSides(orientation);
  RgbImage turned;
  if (!turned.Allocate(swap ? h : w, swap ? w : h)) return false;
  for (int y = 0; y < turned.Height(); ++y) {
    uint8_t* out = turned.Row(y);
    for (int x = 0; x < turned.Width(); ++x, out += 3) {
      // The source pixel that lands at (x, y) once the picture stands upright.
      int sx = x, sy = y;
      switch (orientation) {
        case 2:
          sx = w - 1 - x;
          break;
        case 3:
          sx = w - 1 - x;
          sy = h - 1 - y;
          break;
        case 4:
          sy = h - 1 - y;
          break;
        case 5:
          sx = y;
          sy = x;
          break;
        // A stored 4 x 3 picture becomes 3 x 4, and its (0, 0) comes from stored (0, 2), the
        // bottom left corner.
        case 6:
          sx = y;
          sy = h - 1 - x;
          break;
        case 7:
          sx = w - 1 - y;
          sy = h - 1 - x;
          break;
        case 8:
          sx = w - 1 - y;
          sy = x;
          break;
      }
      const uint8_t* in = image.Row(sy) + static_cast<size_t>(sx) * 3;
      out[0] = in[0];
      out[1] = in[1];
      out[2] = in[2];
    }
  }
  image = std::move(turned);
  return true;
}

}  // namespace imaging
