#include "imaging/IcoDecoder.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "imaging/ByteView.h"
#include "imaging/DibDecoder.h"

namespace imaging {

namespace {

constexpr uint64_t kDirectoryHeaderSize = 6;
constexpr uint64_t kEntrySize = 16;
constexpr uint8_t kPngSignature[4] = {0x89, 'P', 'N', 'G'};
// Icons are at most 256 x 256 by their format; a hostile directory can point many entries at one
// huge image, so each image is held to a modest size and only the best few are tried.
constexpr uint64_t kMaxIconPixels = 4096 * 4096;
constexpr size_t kMaxImagesTried = 8;

struct Candidate {
  uint64_t area = 0;
  uint32_t depth = 0;
  ByteView image;
};

void Blend(uint8_t* p, uint32_t alpha) {
  for (int i = 0; i < 3; ++i) p[i] = static_cast<uint8_t>((p[i] * alpha + 255 * (255 - alpha) + 127) / 255);
}

// Applies the alpha bytes when any is set, otherwise the AND mask that follows the colour pixels.
void ApplyTransparency(const DibHeader& header, ByteView pixels, const std::vector<uint8_t>& alpha, RgbImage& out) {
  if (std::any_of(alpha.begin(), alpha.end(), [](uint8_t a) { return a != 0; })) {
    for (int y = 0; y < out.Height(); ++y) {
      for (int x = 0; x < out.Width(); ++x) {
        Blend(out.Row(y) + static_cast<size_t>(x) * 3, alpha[static_cast<size_t>(y) * out.Width() + x]);
      }
    }
    return;
  }
  const uint64_t colourBytes = DibRowBytes(header.width, header.bitCount) * static_cast<uint64_t>(header.height);
  const uint64_t maskRow = DibRowBytes(header.width, 1);
  // Many icons carry no mask at all; they are drawn opaque.
  if (!pixels.Has(colourBytes, maskRow * static_cast<uint64_t>(header.height))) return;
  for (int r = 0; r < header.height; ++r) {
    const uint8_t* mask = pixels.Data() + colourBytes + maskRow * static_cast<uint64_t>(r);
    const int y = header.topDown ? r : header.height - 1 - r;
    for (int x = 0; x < header.width; ++x) {
      if (mask[x / 8] & (0x80 >> (x % 8))) out.SetPixel(x, y, kWhite);
    }
  }
}

bool DecodeIconImage(ByteView image, RgbImage& out, std::string& error, const DecodeLimits& limits) {
  if (image.Has(0, 4) && std::memcmp(image.Data(), kPngSignature, 4) == 0) {
    error = "ICO: PNG-compressed icon images are not supported";
    return false;
  }
  DibHeader header;
  if (!ParseDibHeader(image, true, header, error, limits)) return false;
  ByteView pixels = image.From(header.pixelOffset);
  std::vector<uint8_t> alpha;
  if (!DecodeDibPixels(header, pixels, out, error, &alpha, limits)) return false;
  if (header.compression == 0) ApplyTransparency(header, pixels, alpha, out);
  return true;
}

}  // namespace

bool DecodeIco(const uint8_t* data, size_t size, RgbImage& out, std::string& error, const DecodeLimits& limits) {
  ByteView file(data, size);
  uint32_t reserved = 1, type = 0, count = 0;
  if (!file.U16(0, reserved) || !file.U16(2, type) || !file.U16(4, count) || reserved != 0 ||
      (type != 1 && type != 2) || count == 0) {
    error = "ICO: not an icon file";
    return false;
  }
  // Image data never lies inside the directory; a directory claiming more entries than the file
  // holds is read only as far as the file goes.
  count = static_cast<uint32_t>(std::min<uint64_t>(count, (size - kDirectoryHeaderSize) / kEntrySize));
  const uint64_t directoryEnd = kDirectoryHeaderSize + kEntrySize * count;
  std::vector<Candidate> candidates;
  for (uint32_t i = 0; i < count; ++i) {
    const uint64_t entry = kDirectoryHeaderSize + kEntrySize * i;
    uint32_t w = 0, h = 0, bitCount = 0, bytes = 0, offset = 0;
    if (!file.U8(entry, w) || !file.U8(entry + 1, h) || !file.U16(entry + 6, bitCount) || !file.U32(entry + 8, bytes) ||
        !file.U32(entry + 12, offset)) {
      break;  // a directory cut short: use the entries that are there
    }
    if (offset >= size || offset < directoryEnd) continue;
    Candidate candidate;
    candidate.area = uint64_t{w == 0 ? 256u : w} * (h == 0 ? 256u : h);
    candidate.image = ByteView(data + offset, std::min<uint64_t>(bytes, size - offset));
    uint32_t headerDepth = 0;
    // The directory's depth is often 0; the image's own header knows.
    candidate.depth = bitCount != 0 ? bitCount : (candidate.image.U16(14, headerDepth) ? headerDepth : 0);
    candidates.push_back(candidate);
  }
  std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
    return a.area != b.area ? a.area > b.area : a.depth > b.depth;
  });
  error = "ICO: no image in the file";
  DecodeLimits iconLimits{std::min(limits.maxPixels, kMaxIconPixels)};
  for (size_t i = 0; i < candidates.size() && i < kMaxImagesTried; ++i) {
    std::string imageError;
    if (DecodeIconImage(candidates[i].image, out, imageError, iconLimits)) return true;
    error = imageError;
  }
  out.Clear();
  return false;
}

}  // namespace imaging
