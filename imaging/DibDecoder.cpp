/*
 * Decodes Windows bitmaps in two steps. ParseDibHeader checks the header and fills a DibHeader
 * with size, format, masks and palette. DecodeDibPixels relies on those checks, allocates the
 * picture and hands the pixel block to the RLE or the uncompressed reader. Both readers place rows
 * through OutputRow and look up indexed colours through PaletteColour.
 */
#include "imaging/DibDecoder.h"

#include <algorithm>
#include <bit>

namespace imaging {

namespace {

constexpr uint32_t kCoreHeaderSize = 12;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kMaxHeaderSize = 4096;
constexpr uint32_t kRgb = 0;
constexpr uint32_t kRle8 = 1;
constexpr uint32_t kRle4 = 2;
constexpr uint32_t kBitFields = 3;
constexpr uint32_t kAlphaBitFields = 6;

bool Fail(std::string& error, const char* text) {
  error = std::string("BMP: ") + text;
  return false;
}

// Extracts one colour from a packed pixel and scales it to 0..255. Mask 0x7C00 gives shift 10 and
// max 31, so a stored 16 becomes 16 * 255 / 31 = 131. An empty mask yields 0.
struct Channel {
  uint32_t mask = 0;
  int shift = 0;
  uint64_t max = 1;

  explicit Channel(uint32_t m) : mask(m) {
    if (mask != 0) {
      shift = std::countr_zero(mask);
      max = mask >> shift;
    }
  }
  uint8_t Get(uint32_t value) const {
    if (mask == 0) return 0;
    return static_cast<uint8_t>(((value & mask) >> shift) * 255 / max);
  }
};

// Besides pairing formats with depths, this keeps out odd depths such as 0 or 5, which the palette
// size (1 << bitCount) and the index arithmetic of the pixel loops do not provide for.
bool CompressionFits(uint32_t compression, int bitCount) {
  switch (compression) {
    case kRgb:
      return bitCount == 1 || bitCount == 2 || bitCount == 4 || bitCount == 8 || bitCount == 16 || bitCount == 24 ||
             bitCount == 32;
    case kRle8:
      return bitCount == 8;
    case kRle4:
      return bitCount == 4;
    case kBitFields:
    case kAlphaBitFields:
      return bitCount == 16 || bitCount == 32;
    default:
      return false;
  }
}

Rgb PaletteColour(const DibHeader& header, uint32_t index) {
  // An index past the table is drawn black, as Windows does.
  return index < header.palette.size() ? header.palette[index] : Rgb{0, 0, 0};
}

// Stored row 0 of a bottom-up picture 10 rows high is output row 9.
int OutputRow(const DibHeader& header, int storedRow) {
  return header.topDown ? storedRow : header.height - 1 - storedRow;
}

// Walks the stream as byte pairs: a count above 0 repeats the second byte, a count of 0 makes the
// second byte an escape code. False only when a literal run is cut short; a stream that simply
// ends leaves the rest of the picture as it was allocated.
bool DecodeRle(const DibHeader& header, ByteView data, RgbImage& out) {
  const bool four = header.compression == kRle4;
  int64_t x = 0;
  int64_t row = 0;
  uint64_t pos = 0;
  // x moves on even when the pixel falls outside the picture, so the excess of a long run is
  // dropped and does not wrap into the next row.
  auto put = [&](uint32_t index) {
    if (x >= 0 && x < header.width && row < header.height) {
      out.SetPixel(static_cast<int>(x), OutputRow(header, static_cast<int>(row)), PaletteColour(header, index));
    }
    ++x;
  };
  // Every step consumes at least two bytes, so the loop ends with the data.
  while (data.Has(pos, 2) && row < header.height) {
    const uint8_t count = data.Data()[pos];
    const uint8_t code = data.Data()[pos + 1];
    pos += 2;
    if (count > 0) {
      // In RLE4 the two halves of the byte alternate, high half first: count 5 with code 0x12
      // draws 1, 2, 1, 2, 1.
      for (int i = 0; i < count; ++i) put(four ? ((i & 1) ? (code & 0x0F) : (code >> 4)) : code);
      continue;
    }
    if (code == 0) {  // end of line
      x = 0;
      ++row;
    } else if (code == 1) {  // end of bitmap
      break;
    } else if (code == 2) {  // delta
      if (!data.Has(pos, 2)) break;
      x += data.Data()[pos];
      row += data.Data()[pos + 1];
      pos += 2;
    } else {  // a run of literal pixels, padded to a whole 16-bit word
      // Five RLE4 pixels take 3 bytes, and the odd count adds one byte of padding below, so pos
      // moves on by 4.
      const uint64_t bytes = four ? (code + 1u) / 2 : code;
      if (!data.Has(pos, bytes)) return false;
      for (int i = 0; i < code; ++i) {
        const uint8_t b = data.Data()[pos + (four ? i / 2 : i)];
        put(four ? ((i & 1) ? (b & 0x0F) : (b >> 4)) : b);
      }
      pos += bytes + (bytes & 1);
    }
  }
  return true;
}

bool DecodeUncompressed(const DibHeader& header, ByteView data, RgbImage& out, std::vector<uint8_t>* alpha,
                        std::string& error) {
  const uint64_t rowBytes = DibRowBytes(header.width, header.bitCount);
  // This one check covers every stored row, so the loops below read src without further tests.
  if (!data.Has(0, rowBytes * static_cast<uint64_t>(header.height))) return Fail(error, "pixel data cut short");
  // Without bit fields, 16-bit pixels hold 5 bits per colour and 32-bit pixels 8 bits per colour.
  uint32_t defaultMasks16[3] = {0x7C00, 0x03E0, 0x001F};
  uint32_t defaultMasks32[3] = {0x00FF0000, 0x0000FF00, 0x000000FF};
  const uint32_t* masks = header.hasMasks ? header.masks : (header.bitCount == 16 ? defaultMasks16 : defaultMasks32);
  const Channel red(masks[0]), green(masks[1]), blue(masks[2]);
  // When this is false, alpha is left untouched, not cleared.
  const bool wantAlpha = alpha != nullptr && header.bitCount == 32 && !header.hasMasks;
  if (wantAlpha) alpha->assign(static_cast<size_t>(header.width) * header.height, 0);
  for (int r = 0; r < header.height; ++r) {
    const uint8_t* src = data.Data() + rowBytes * static_cast<uint64_t>(r);
    const int y = OutputRow(header, r);
    uint8_t* dst = out.Row(y);
    for (int x = 0; x < header.width; ++x, dst += 3) {
      Rgb c;
      switch (header.bitCount) {
        case 1:
        case 2:
        case 4:
        case 8: {
          const int bits = header.bitCount;
          const uint64_t bitPos = static_cast<uint64_t>(x) * bits;
          // The leftmost pixel sits in the highest bits. At 4 bits, x = 1 has bitPos 4 and shift
          // 0, the low half of byte 0; at 1 bit, x = 10 is in byte 1 with shift 5.
          const uint32_t index = (src[bitPos / 8] >> (8 - bits - bitPos % 8)) & ((1u << bits) - 1);
          c = PaletteColour(header, index);
          break;
        }
        case 16: {
          const uint32_t v = src[x * 2] | (uint32_t{src[x * 2 + 1]} << 8);
          c = {red.Get(v), green.Get(v), blue.Get(v)};
          break;
        }
        case 24:
          c = {src[x * 3 + 2], src[x * 3 + 1], src[x * 3]};
          break;
        default: {
          const uint8_t* p = src + static_cast<size_t>(x) * 4;
          const uint32_t v = p[0] | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
          c = {red.Get(v), green.Get(v), blue.Get(v)};
          if (wantAlpha) (*alpha)[static_cast<size_t>(y) * header.width + x] = p[3];
          break;
        }
      }
      dst[0] = c.r;
      dst[1] = c.g;
      dst[2] = c.b;
    }
  }
  return true;
}

}  // namespace

uint64_t DibRowBytes(int width, int bitCount) {
  // Rounds the bits up to whole 32-bit words: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 =
  // 4 words, 16 bytes.
  return (static_cast<uint64_t>(width) * static_cast<uint64_t>(bitCount) + 31) / 32 * 4;
}

// Checks run from the outside in: header size, picture size, pixel format, then masks and colour
// table. The offset moves past each part and ends as pixelOffset.
bool ParseDibHeader(ByteView dib, bool inIcon, DibHeader& header, std::string& error, const DecodeLimits& limits) {
  header = DibHeader{};
  uint32_t headerSize = 0;
  if (!dib.U32(0, headerSize)) return Fail(error, "header cut short");
  if (headerSize != kCoreHeaderSize && (headerSize < kInfoHeaderSize || headerSize > kMaxHeaderSize)) {
    return Fail(error, "unknown header size");
  }
  if (!dib.Has(0, headerSize)) return Fail(error, "header cut short");
  int64_t width = 0, storedHeight = 0;
  uint32_t bitCount = 0, planes = 0, colourCount = 0;
  const bool core = headerSize == kCoreHeaderSize;
  // The core header has unsigned 16-bit sizes, so it is never top-down, and no compression field,
  // so compression keeps its default of 0. The field reads need no test here, as the whole header
  // was found present above.
  if (core) {
    uint32_t w = 0, h = 0;
    dib.U16(4, w);
    dib.U16(6, h);
    dib.U16(8, planes);
    dib.U16(10, bitCount);
    width = w;
    storedHeight = h;
  } else {
    int32_t w = 0, h = 0;
    dib.I32(4, w);
    dib.I32(8, h);
    dib.U16(12, planes);
    dib.U16(14, bitCount);
    dib.U32(16, header.compression);
    dib.U32(32, colourCount);
    width = w;
    storedHeight = h;
  }
  if (storedHeight < 0) {
    header.topDown = true;
    // The 64-bit type lets even the lowest 32-bit height be negated without overflow.
    storedHeight = -storedHeight;
  }
  if (inIcon) storedHeight /= 2;
  // Must come before the casts to int and before anything is sized from these numbers.
  if (!SizeWithinLimit(width, storedHeight, limits.maxPixels)) return Fail(error, "picture size out of range");
  header.width = static_cast<int>(width);
  header.height = static_cast<int>(storedHeight);
  header.bitCount = static_cast<int>(bitCount);
  if (!CompressionFits(header.compression, header.bitCount)) return Fail(error, "unsupported pixel format");

  uint64_t offset = headerSize;
  if (header.compression == kBitFields || header.compression == kAlphaBitFields) {
    const int maskCount = header.compression == kAlphaBitFields ? 4 : 3;
    // The 40-byte header keeps its masks after it; the longer headers hold them inside.
    const uint64_t maskAt = headerSize == kInfoHeaderSize ? headerSize : kInfoHeaderSize;
    for (int i = 0; i < maskCount; ++i) {
      if (!dib.U32(maskAt + 4u * i, header.masks[i])) return Fail(error, "bit fields cut short");
    }
    header.hasMasks = true;
    // Longer headers already count the masks in headerSize. Only the 40-byte form moves on, with
    // three masks to offset 52.
    if (headerSize == kInfoHeaderSize) offset += 4u * maskCount;
  }
  if (header.bitCount <= 8) {
    const uint32_t full = 1u << header.bitCount;
    // A count of 0, or one beyond what the depth can index, means a full table: at 4 bits, 10
    // gives 10 entries, while 0 and 300 give 16.
    const uint32_t entries = colourCount > 0 && colourCount < full ? colourCount : full;
    const uint32_t entrySize = core ? 3 : 4;
    // A small file may end before a table its depth implies; the entries that are there are used
    // (pixels naming a missing one come out black).
    if (!dib.Has(offset, entrySize)) return Fail(error, "colour table missing");
    // The check above guarantees at least one entry and keeps the subtraction from wrapping.
    const uint32_t present = static_cast<uint32_t>(std::min<uint64_t>(entries, (dib.Size() - offset) / entrySize));
    header.palette.resize(present);
    for (uint32_t i = 0; i < present; ++i) {
      const uint8_t* p = dib.Data() + offset + uint64_t{i} * entrySize;
      header.palette[i] = {p[2], p[1], p[0]};
    }
    // Moves by the entries declared, not those present, so after a cut-short table pixelOffset can
    // lie past the end of the block.
    offset += uint64_t{entries} * entrySize;
  } else if (!core && colourCount <= 256) {
    offset += uint64_t{colourCount} * 4;  // a table kept for palette displays; not used here
  }
  header.pixelOffset = offset;
  return true;
}

// header must come from a successful ParseDibHeader. An RLE picture never fills alpha, because
// only the uncompressed reader receives it.
bool DecodeDibPixels(const DibHeader& header, ByteView pixels, RgbImage& out, std::string& error,
                     std::vector<uint8_t>* alpha, const DecodeLimits& limits) {
  if (!out.Allocate(header.width, header.height, kWhite, limits.maxPixels))
    return Fail(error, "no memory for the picture");
  if (header.compression == kRle8 || header.compression == kRle4) {
    if (!DecodeRle(header, pixels, out)) return Fail(error, "RLE data cut short");
    return true;
  }
  return DecodeUncompressed(header, pixels, out, alpha, error);
}

}  // namespace imaging
