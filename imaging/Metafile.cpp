/*
 * Tells EMF from WMF, has the matching player turn the records into a MetafilePicture, and passes
 * that to a rasterizer installed from outside. ParseMetafile works without a rasterizer;
 * DecodeMetafile needs one set beforehand. The rest are helpers for record data: little-endian
 * reads, embedded bitmaps, text conversion to UTF-8 and the choice of a pixel size within the
 * limits.
 */
#include "imaging/Metafile.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "imaging/DibDecoder.h"
#include "imaging/MetafileRecords.h"
#include "platform/Win1252.h"

namespace imaging {

namespace {

MetafileRasterizer& Rasterizer() {
  // Created on first use, so it can be set from another file's static initialiser whatever the
  // order.
  static MetafileRasterizer rasterizer;
  return rasterizer;
}

constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr uint32_t kEmfSignature = 0x464D4520;  // " EMF"

}  // namespace

uint32_t RecordReader::Read(uint64_t offset, int bytes) {
  uint32_t value = 0;
  if (!Need(offset, static_cast<uint64_t>(bytes))) return 0;
  // Runs from the last byte to the first, as values are little-endian: bytes 34 12 give 0x1234.
  for (int i = bytes - 1; i >= 0; --i) value = value << 8 | record_.Data()[offset + i];
  return value;
}

float RecordReader::F32(uint64_t offset) {
  const uint32_t bits = U32(offset);
  float value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

bool DecodeRecordBitmap(ByteView info, ByteView bits, int srcX, int srcY, int srcWidth, int srcHeight, RgbImage& out,
                        const DecodeLimits& limits) {
  DibHeader header;
  std::string error;
  if (!ParseDibHeader(info, false, header, error, limits)) return false;
  RgbImage whole;
  // Without separate bits, the pixels follow the header in the same block.
  const ByteView pixels = bits.Size() > 0 ? bits : info.From(header.pixelOffset);
  if (!DecodeDibPixels(header, pixels, whole, error, nullptr, limits)) return false;
  const bool inside = srcX >= 0 && srcY >= 0 && srcWidth > 0 && srcHeight > 0 &&
                      srcX + int64_t{srcWidth} <= whole.Width() && srcY + int64_t{srcHeight} <= whole.Height();
  // A source rectangle that is empty or reaches outside the bitmap is ignored, and the whole
  // bitmap is given instead.
  if (!inside || (srcWidth == whole.Width() && srcHeight == whole.Height())) {
    out = std::move(whole);
    return true;
  }
  // The source's y counts from the bottom row of a bottom-up bitmap.
  const int top = header.topDown ? srcY : whole.Height() - srcY - srcHeight;
  if (!out.Allocate(srcWidth, srcHeight)) return false;
  // In a bottom-up bitmap 10 rows high, srcY 2 and height 3 give top = 5, so rows 5 to 7 are
  // copied.
  for (int y = 0; y < srcHeight; ++y)
    std::memcpy(out.Row(y), whole.Row(top + y) + static_cast<size_t>(srcX) * 3, static_cast<size_t>(srcWidth) * 3);
  return true;
}

std::string AnsiText(ByteView bytes) {
  return platform::Win1252ToUtf8({reinterpret_cast<const char*>(bytes.Data()), bytes.Size()});
}

std::string Utf16ToUtf8(ByteView units, bool stopAtNul) {
  std::string text;
  // An odd byte at the end is dropped.
  const size_t count = units.Size() / 2;
  for (size_t i = 0; i < count; ++i) {
    uint32_t unit = 0;
    units.U16(i * 2, unit);
    if (unit == 0 && stopAtNul) break;
    uint32_t code = unit;
    if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < count) {
      uint32_t low = 0;
      units.U16((i + 1) * 2, low);
      if (low >= 0xDC00 && low < 0xE000) {
        // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600. The low half is then skipped so that
        // it is not read again as an unpaired one.
        code = 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00);
        ++i;
      }
    }
    if (code >= 0xD800 && code < 0xE000) code = 0xFFFD;  // an unpaired surrogate
    if (code < 0x80) {
      text += static_cast<char>(code);
    } else if (code < 0x800) {
      // U+00E9 becomes C3 A9: the top bits 3 go into the lead byte, the low six bits 0x29 into the
      // next.
      text += static_cast<char>(0xC0 | code >> 6);
      text += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      text += static_cast<char>(0xE0 | code >> 12);
      text += static_cast<char>(0x80 | (code >> 6 & 0x3F));
      text += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      text += static_cast<char>(0xF0 | code >> 18);
      text += static_cast<char>(0x80 | (code >> 12 & 0x3F));
      text += static_cast<char>(0x80 | (code >> 6 & 0x3F));
      text += static_cast<char>(0x80 | (code & 0x3F));
    }
  }
  return text;
}

bool FitMetafileSize(double width, double height, const DecodeLimits& limits, MetafilePicture& picture,
                     std::string& error) {
  // Below 0.5 a side would round to 0 pixels; NaN and infinity would make the scale meaningless.
  if (!std::isfinite(width) || !std::isfinite(height) || width < 0.5 || height < 0.5) {
    error = "the metafile has no size";
    return false;
  }
  double scale = std::min(1.0, kMaxMetafileSide / std::max(width, height));
  uint64_t pixels = 0;
  do {
    picture.width = std::max(1, static_cast<int>(std::lround(width * scale)));
    picture.height = std::max(1, static_cast<int>(std::lround(height * scale)));
    pixels = static_cast<uint64_t>(picture.width) * static_cast<uint64_t>(picture.height);
    // The area goes with the square of the scale, hence the root; 0.99 makes up for rounding. At
    // 2000 x 2000 with a limit of 1,000,000 the factor is 0.495, giving 990 x 990. The loop also
    // stops once a side is down to 1, and the check after it decides.
    if (pixels > limits.maxPixels) scale *= std::sqrt(static_cast<double>(limits.maxPixels) / pixels) * 0.99;
  } while (pixels > limits.maxPixels && picture.width > 1 && picture.height > 1);
  if (!SizeWithinLimit(picture.width, picture.height, limits.maxPixels)) {
    error = "the metafile is too large";
    return false;
  }
  return true;
}

bool ParseMetafile(const uint8_t* data, size_t size, MetafilePicture& out, std::string& error,
                   const DecodeLimits& limits) {
  out = MetafilePicture{};
  const ByteView file(data, size);
  uint32_t first = 0, signature = 0, key = 0;
  bool ok = false;
  // Tested first, but the two cannot be confused: an EMF starts with a 32-bit 1, while a WMF
  // without the placeable key has 9 in the upper half, as in 0x00090001.
  if (file.U32(0, first) && first == 1 && file.U32(40, signature) && signature == kEmfSignature) {
    ok = PlayEmf(file, out, error, limits);
  } else if ((file.U32(0, key) && key == kPlaceableKey) ||
             (file.U32(0, first) && ((first & 0xFFFF) == 1 || (first & 0xFFFF) == 2) && (first >> 16) == 9)) {
    ok = PlayWmf(file, out, error, limits);
  } else {
    error = "not a Windows metafile";
  }
  // A player may fail halfway, so whatever it has collected is discarded.
  if (!ok) out = MetafilePicture{};
  return ok;
}

void SetMetafileRasterizer(MetafileRasterizer rasterizer) { Rasterizer() = std::move(rasterizer); }

bool DecodeMetafile(const uint8_t* data, size_t size, RgbImage& out, std::string& error, const DecodeLimits& limits) {
  MetafilePicture picture;
  if (!ParseMetafile(data, size, picture, error, limits)) return false;
  // Checked after parsing, so that a damaged file reports its own error even where nothing can be
  // drawn.
  if (!Rasterizer()) {
    error = "metafiles cannot be drawn without the window system";
    return false;
  }
  return Rasterizer()(picture, out, error);
}

}  // namespace imaging
