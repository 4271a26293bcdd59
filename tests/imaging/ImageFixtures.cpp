/*
 * Turns small in-memory pictures into BMP, GIF, ICO and JPEG bytes, and works out the pixels that
 * a lossy BMP layout should decode to. Blocks fills an IndexedPicture, whose palette indices the
 * BMP, GIF and icon writers serialise directly, while the JPEG writer takes the flattened result
 * of ToRgb. BMP and icon output share DibPixels and InfoHeader, built on little-endian appenders
 * that do not depend on the host's byte order. MakeBmp and ExpectedBmp go through the same masks
 * and packing, so a comparison holds only when both get the same options.
 */
#include "tests/imaging/ImageFixtures.h"

#include <gif_lib.h>
#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdlib>
#include <stdexcept>

#include "imaging/JpegCodec.h"

namespace fixtures {

namespace {

// Low byte first; bits above 16 are dropped. PutU32 relies on the low half going out before the
// high half.
void PutU16(std::string& out, uint32_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>((v >> 8) & 0xFF));
}
void PutU32(std::string& out, uint32_t v) {
  PutU16(out, v & 0xFFFF);
  PutU16(out, v >> 16);
}
void PutU16BE(std::string& out, uint32_t v) {
  out.push_back(static_cast<char>((v >> 8) & 0xFF));
  out.push_back(static_cast<char>(v & 0xFF));
}
void PutU32BE(std::string& out, uint32_t v) {
  PutU16BE(out, v >> 16);
  PutU16BE(out, v & 0xFFFF);
}

// Scales each 8-bit channel to the width of its mask, rounding to nearest. With red 200 and mask
// 0x7C00, shift is 10 and max is 31, so (200 * 31 + 127) / 255 = 24 lands in bits 10 to 14. Masks
// come in red, green, blue order, at least three of them, each one unbroken run of bits.
uint32_t PackMasked(Rgb c, const std::vector<uint32_t>& masks) {
  uint32_t v = 0;
  const uint8_t channel[3] = {c.r, c.g, c.b};
  for (int i = 0; i < 3; ++i) {
    uint32_t m = masks[i];
    // __builtin_ctz is undefined for zero, so an absent channel is skipped and adds no bits.
    if (m == 0) continue;
    int shift = __builtin_ctz(m);
    uint32_t max = m >> shift;
    v |= ((channel[i] * max + 127) / 255) << shift;
  }
  return v;
}

// Widens packed channels back to 8 bits. The division truncates where PackMasked rounds: the 24
// packed from red 200 comes back as 24 * 255 / 31 = 197, not 200.
Rgb UnpackMasked(uint32_t v, const std::vector<uint32_t>& masks) {
  uint8_t out[3] = {};
  for (int i = 0; i < 3; ++i) {
    uint32_t m = masks[i];
    if (m == 0) continue;
    int shift = __builtin_ctz(m);
    uint64_t max = m >> shift;
    out[i] = static_cast<uint8_t>(((v & m) >> shift) * 255 / max);
  }
  return {out[0], out[1], out[2]};
}

// Bit-field pictures use the caller's masks; otherwise 16-bit means five bits per channel and the
// rest get 8-8-8. DibPixels reads masks only for 16 and 32 bits.
std::vector<uint32_t> MasksOf(const BmpOptions& o) {
  if (o.compression == 3) return o.masks;
  if (o.bitCount == 16) return {0x7C00, 0x03E0, 0x001F};
  return {0xFF0000, 0x00FF00, 0x0000FF};
}

std::string DibPixels(const IndexedPicture& p, int bitCount, bool topDown, const std::vector<uint32_t>& masks) {
  // Rows are padded to a multiple of four bytes: 5 pixels at 24 bits hold 15 bytes of data, and
  // (120 + 31) / 32 * 4 gives 16.
  const size_t rowBytes = (static_cast<size_t>(p.width) * bitCount + 31) / 32 * 4;
  std::string out;
  for (int r = 0; r < p.height; ++r) {
    // DIB rows normally run from the bottom up, while the indices start at the top, hence the flip
    // unless topDown is set.
    const int y = topDown ? r : p.height - 1 - r;
    std::string row(rowBytes, '\0');
    for (int x = 0; x < p.width; ++x) {
      const uint8_t index = p.At(x, y);
      // Indexed formats may carry indices past the palette on purpose.
      const Rgb c = index < p.palette.size() ? p.palette[index] : Rgb{};
      if (bitCount <= 8) {
        // The leftmost pixel takes the highest bits. At 4 bits, x = 0 is shifted by 4 and x = 1 by
        // 0, so both share byte 0. The index is not masked, so it has to fit in bitCount bits or
        // it spills into its neighbour.
        const size_t bit = static_cast<size_t>(x) * bitCount;
        row[bit / 8] = static_cast<char>(row[bit / 8] | (index << (8 - bitCount - bit % 8)));
      } else if (bitCount == 16) {
        uint32_t v = PackMasked(c, masks);
        row[x * 2] = static_cast<char>(v & 0xFF);
        row[x * 2 + 1] = static_cast<char>(v >> 8);
      } else if (bitCount == 24) {
        // 24-bit pixels are stored blue, green, red and take no masks.
        row[x * 3] = static_cast<char>(c.b);
        row[x * 3 + 1] = static_cast<char>(c.g);
        row[x * 3 + 2] = static_cast<char>(c.r);
      } else {
        // With the 8-8-8 masks the fourth byte stays 0; MakeIco later overwrites it with the alpha
        // value.
        uint32_t v = PackMasked(c, masks);
        for (int i = 0; i < 4; ++i) row[x * 4 + i] = static_cast<char>(v >> (8 * i));
      }
    }
    out += row;
  }
  return out;
}

// Runs only (no literal mode), one end-of-line per row and an end-of-bitmap.
std::string RlePixels(const IndexedPicture& p, bool four) {
  std::string out;
  for (int r = 0; r < p.height; ++r) {
    const int y = p.height - 1 - r;
    int x = 0;
    while (x < p.width) {
      // The count is a single byte, so a run stops at 255: 300 equal pixels become a run of 255
      // and one of 45.
      int run = 1;
      while (x + run < p.width && run < 255 && p.At(x + run, y) == p.At(x, y)) ++run;
      const uint8_t index = p.At(x, y);
      out.push_back(static_cast<char>(run));
      // An RLE4 data byte holds two indices that alternate along the run, so a solid run repeats
      // the same one: index 3 becomes 0x33. Indices must stay below 16 here.
      out.push_back(static_cast<char>(four ? (index << 4 | index) : index));
      x += run;
    }
    // A zero count introduces an escape: 0, 0 ends the row and 0, 1 after the loop ends the
    // bitmap.
    out.push_back(0);
    out.push_back(0);
  }
  out.push_back(0);
  out.push_back(1);
  return out;
}

// Writes the 40-byte header and, for larger sizes, the masks that follow it. A negative height
// survives the cast as two's complement, which is how a top-down bitmap is marked.
std::string InfoHeader(uint32_t headerSize, int width, int height, int bitCount, uint32_t compression,
                       uint32_t imageBytes, uint32_t colours, const std::vector<uint32_t>& masks) {
  std::string h;
  PutU32(h, headerSize);
  PutU32(h, static_cast<uint32_t>(width));
  PutU32(h, static_cast<uint32_t>(height));
  PutU16(h, 1);
  PutU16(h, static_cast<uint32_t>(bitCount));
  PutU32(h, compression);
  PutU32(h, imageBytes);
  // Horizontal and vertical resolution, in pixels per metre.
  PutU32(h, 2835);
  PutU32(h, 2835);
  PutU32(h, colours);
  PutU32(h, 0);
  if (headerSize > 40) {
    // The fourth slot is the alpha mask; a list of three leaves it 0. Without bit fields all four
    // are 0, and the resize fills the remaining header with zeros.
    for (int i = 0; i < 4; ++i) PutU32(h, i < static_cast<int>(masks.size()) && compression == 3 ? masks[i] : 0);
    h.resize(headerSize, '\0');
  }
  return h;
}

// giflib's output callback: UserData is the string given to EGifOpen. Returning the full length
// reports that all bytes were written; a smaller count would be taken as a write error.
int WriteToString(GifFileType* gif, const GifByteType* data, int length) {
  static_cast<std::string*>(gif->UserData)->append(reinterpret_cast<const char*>(data), static_cast<size_t>(length));
  return length;
}

}  // namespace

// Looks colours up without a range check, so each index must be below the palette size. DibPixels
// is the one that tolerates larger ones, which keeps such pictures out of ExpectedBmp.
RgbImage IndexedPicture::ToRgb() const {
  RgbImage image;
  image.Allocate(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) image.SetPixel(x, y, palette[At(x, y)]);
  return image;
}

// Beyond the 16 fixed colours, entries are computed from their index, modulo 256: entry 40 is {40,
// 215, 24}, as 40 * 7 = 280 wraps to 24.
std::vector<Rgb> TestPalette(int colours) {
  static const Rgb kColours[16] = {{200, 30, 30},  {30, 160, 40},   {40, 60, 200},   {240, 220, 40},
                                   {0, 0, 0},      {250, 250, 250}, {120, 40, 160},  {20, 180, 190},
                                   {250, 140, 20}, {90, 90, 90},    {160, 200, 120}, {100, 50, 20},
                                   {255, 0, 255},  {0, 255, 0},     {128, 128, 255}, {60, 20, 90}};
  std::vector<Rgb> palette(kColours, kColours + std::min(colours, 16));
  while (static_cast<int>(palette.size()) < colours) {
    const uint8_t v = static_cast<uint8_t>(palette.size());
    palette.push_back({v, static_cast<uint8_t>(255 - v), static_cast<uint8_t>(v * 7)});
  }
  return palette;
}

// Integer division maps a pixel to its block: with 96 pixels and 3 blocks, x = 31 gives 0 and x =
// 32 gives 1. Blocks are numbered row by row, so block (1, 1) of a 3 x 2 grid has index 4. colours
// must be at least 1 for the modulo and at most 256 to fit an index byte.
IndexedPicture Blocks(int width, int height, int blocksAcross, int blocksDown, int colours) {
  IndexedPicture p;
  p.width = width;
  p.height = height;
  p.palette = TestPalette(colours);
  p.indices.resize(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const int bx = x * blocksAcross / width, by = y * blocksDown / height;
      p.indices[static_cast<size_t>(y) * width + x] = static_cast<uint8_t>((bx + by * blocksAcross) % colours);
    }
  return p;
}

// Encodes first, then splices the EXIF segment into the finished bytes, so the picture data is
// identical with and without an orientation.
std::string MakeJpeg(const RgbImage& image, int exifOrientation, bool bigEndianExif) {
  std::vector<uint8_t> jpeg;
  if (!imaging::EncodeJpeg(image, jpeg, 95)) throw std::runtime_error("fixture JPEG not encoded");
  std::string out(jpeg.begin(), jpeg.end());
  if (exifOrientation <= 0) return out;
  // APP1: "Exif\0\0", TIFF header, IFD0 with a dummy tag and the orientation tag.
  std::string tiff = bigEndianExif ? "MM" : "II";
  // Numbers inside the TIFF block have to follow the byte order announced by its first two
  // letters, so all of them go through these two helpers.
  auto u16 = [&](uint32_t v) { bigEndianExif ? PutU16BE(tiff, v) : PutU16(tiff, v); };
  auto u32 = [&](uint32_t v) { bigEndianExif ? PutU32BE(tiff, v) : PutU32(tiff, v); };
  u16(42);
  // Offset of the first directory, counted from the byte-order mark: the header is 2 + 2 + 4 = 8
  // bytes, so the directory follows at once.
  u32(8);
  u16(2);
  // An ASCII entry of four bytes, held inline. It stands before the orientation, so a reader has
  // to step over an entry to find it, and tags stay in ascending order.
  u16(0x010F);
  u16(2);
  u32(4);
  u32(0);  // Make, unused
  u16(0x0112);
  // One 16-bit value fills the first half of the four-byte value field in either byte order; the
  // zero after it pads the other half.
  u16(3);
  u32(1);
  u16(static_cast<uint32_t>(exifOrientation));
  u16(0);
  // No further directory follows.
  u32(0);
  // The length is explicit because the literal contains null bytes, which would otherwise end it
  // after four characters.
  std::string payload = std::string("Exif\0\0", 6) + tiff;
  std::string app1 = "\xFF\xE1";
  // JPEG lengths are big-endian whatever the EXIF order, and count their own two bytes but not the
  // marker: 6 + 38 bytes of payload give 46.
  PutU16BE(app1, static_cast<uint32_t>(payload.size() + 2));
  // The first two bytes are the start-of-image marker, which has to stay in front.
  return out.substr(0, 2) + app1 + payload + out.substr(2);
}

std::string MakeCmykJpeg(int width, int height, const uint8_t cmyk[4]) {
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr errors{};
  cinfo.err = jpeg_std_error(&errors);  // a fixture failing here may exit: acceptable in a test
  jpeg_create_compress(&cinfo);
  // Starting from null makes libjpeg allocate the output itself; destroying the compressor does
  // not release it, so it is freed separately below.
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = static_cast<JDIMENSION>(width);
  cinfo.image_height = static_cast<JDIMENSION>(height);
  cinfo.input_components = 4;
  cinfo.in_color_space = JCS_CMYK;
  // Defaults are derived from in_color_space, so that has to be set first.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, 95, TRUE);
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<uint8_t> row(static_cast<size_t>(width) * 4);
  // One row of the single colour is prepared once and written for all scanlines.
  for (int x = 0; x < width; ++x) std::copy(cmyk, cmyk + 4, row.begin() + x * 4);
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  // buffer and size are final only after jpeg_finish_compress has flushed the output, so the copy
  // waits for it.
  std::string out(reinterpret_cast<char*>(buffer), size);
  jpeg_destroy_compress(&cinfo);
  std::free(buffer);
  return out;
}

std::string MakeGif(const IndexedPicture& p, const GifOptions& o) {
  std::string out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, WriteToString, &error);
  if (gif == nullptr) throw std::runtime_error("EGifOpen failed");
  // GIF colour tables hold a power of two entries, and giflib refuses other counts. Six colours
  // need 3 bits, so the table has 8 entries, the last two black.
  int bits = 1;
  while ((1 << bits) < static_cast<int>(p.palette.size())) ++bits;
  std::vector<GifColorType> colours(1u << bits, GifColorType{0, 0, 0});
  for (size_t i = 0; i < p.palette.size(); ++i) colours[i] = {p.palette[i].r, p.palette[i].g, p.palette[i].b};
  ColorMapObject* map = GifMakeMapObject(1 << bits, colours.data());
  // The version goes out together with the screen descriptor, so it must be chosen before that
  // call.
  EGifSetGifVersion(gif, o.gif89);
  const int sw = o.screenWidth > 0 ? o.screenWidth : p.width;
  const int sh = o.screenHeight > 0 ? o.screenHeight : p.height;
  EGifPutScreenDesc(gif, sw, sh, bits, 0, map);
  // A graphics control extension applies to the image that follows it, so it is written before the
  // image descriptor.
  if (o.transparentIndex >= 0) {
    GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, 0, o.transparentIndex};
    GifByteType extension[4];
    EGifGCBToExtension(&control, extension);
    EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, extension);
  }
  // No local colour table: the image uses the global one.
  EGifPutImageDesc(gif, o.left, o.top, p.width, p.height, o.interlaced, nullptr);
  std::vector<int> order;
  // The interlace flag does not make giflib reorder rows when lines are put one by one; they must
  // arrive in stored order. For height 10 the four passes give 0, 8, then 4, then 2, 6, then 1, 3,
  // 5, 7, 9.
  if (o.interlaced) {
    const int start[] = {0, 4, 2, 1}, step[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
      for (int y = start[pass]; y < p.height; y += step[pass]) order.push_back(y);
  } else {
    for (int y = 0; y < p.height; ++y) order.push_back(y);
  }
  for (int y : order) {
    // EGifPutLine takes a mutable pointer, so it gets a copy of the row and the picture stays
    // const.
    std::vector<GifPixelType> line(p.indices.begin() + static_cast<long>(y) * p.width,
                                   p.indices.begin() + static_cast<long>(y + 1) * p.width);
    EGifPutLine(gif, line.data(), p.width);
  }
  // Closing writes the trailer, so out is a complete GIF only from here on.
  EGifCloseFile(gif, &error);
  GifFreeMapObject(map);
  return out;
}

// Pixels are built first because the headers record their size; palette and masks go into dib so
// that its length also yields the pixel offset.
std::string MakeBmp(const IndexedPicture& p, const BmpOptions& o) {
  const std::vector<uint32_t> masks = MasksOf(o);
  std::string pixels;
  if (o.compression == 1 || o.compression == 2)
    pixels = RlePixels(p, o.compression == 2);
  else
    pixels = DibPixels(p, o.bitCount, o.topDown, masks);
  std::string dib;
  // The core header has 16-bit dimensions and no compression field, so only the size, planes and
  // bit count are written.
  if (o.headerSize == 12) {
    PutU32(dib, 12);
    PutU16(dib, static_cast<uint32_t>(p.width));
    PutU16(dib, static_cast<uint32_t>(p.height));
    PutU16(dib, 1);
    PutU16(dib, static_cast<uint32_t>(o.bitCount));
  } else {
    dib = InfoHeader(o.headerSize, p.width, o.topDown ? -p.height : p.height, o.bitCount, o.compression,
                     static_cast<uint32_t>(pixels.size()),
                     o.bitCount <= 8 ? static_cast<uint32_t>(p.palette.size()) : 0, masks);
    // With a 40-byte header the three masks follow it as separate words; longer headers already
    // contain them.
    if (o.compression == 3 && o.headerSize == 40)
      for (int i = 0; i < 3; ++i) PutU32(dib, masks[i]);
  }
  if (o.bitCount <= 8) {
    for (const Rgb& c : p.palette) {
      dib.push_back(static_cast<char>(c.b));
      dib.push_back(static_cast<char>(c.g));
      dib.push_back(static_cast<char>(c.r));
      // Palette entries are blue, green, red plus a reserved byte, which the core format does not
      // have.
      if (o.headerSize != 12) dib.push_back(0);
    }
  }
  std::string file = "BM";
  // 14 is the length of this file header. A 2 x 2 picture at 24 bits has 16 bytes of pixels and a
  // 40-byte header, so the file size is 70 and the pixel offset 54.
  PutU32(file, static_cast<uint32_t>(14 + dib.size() + pixels.size()));
  PutU32(file, 0);
  PutU32(file, static_cast<uint32_t>(14 + dib.size()));
  return file + dib + pixels;
}

RgbImage ExpectedBmp(const IndexedPicture& p, const BmpOptions& o) {
  RgbImage image = p.ToRgb();
  // The other layouts keep all eight bits of a channel, so the source colours are expected
  // unchanged.
  if (o.bitCount != 16 && !(o.bitCount == 32 && o.compression == 3)) return image;
  const std::vector<uint32_t> masks = MasksOf(o);
  for (int y = 0; y < p.height; ++y)
    for (int x = 0; x < p.width; ++x) image.SetPixel(x, y, UnpackMasked(PackMasked(image.Pixel(x, y), masks), masks));
  return image;
}

// Builds the image blobs first, since each directory entry needs its blob's size and offset.
std::string MakeIco(const std::vector<IconImage>& images) {
  std::string directory;
  PutU16(directory, 0);
  PutU16(directory, 1);
  PutU16(directory, static_cast<uint32_t>(images.size()));
  std::vector<std::string> blobs;
  for (const IconImage& icon : images) {
    const IndexedPicture& p = icon.picture;
    std::string blob;
    if (icon.png) {
      // Only the signature is real; the filler after it is not a decodable PNG.
      blob = std::string("\x89PNG\r\n\x1a\n", 8) + std::string(32, 'x');
    } else {
      std::string pixels = DibPixels(p, icon.bitCount, false, {0xFF0000, 0x00FF00, 0x0000FF});
      // Alpha is the fourth byte of each pixel, and one value serves the whole image.
      if (icon.bitCount == 32)
        for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = static_cast<char>(icon.alpha);
      // The mask has one bit per pixel in rows padded to four bytes: a width of 48 takes 8. It is
      // written even when andMask is empty, and zero bits mean opaque.
      const size_t maskRow = (static_cast<size_t>(p.width) + 31) / 32 * 4;
      std::string mask(maskRow * p.height, '\0');
      if (!icon.andMask.empty()) {
        // Mask rows run bottom up like the colours, with the leftmost pixel in the high bit: x =
        // 10 sets 0x20 in byte 1 of its row.
        for (int y = 0; y < p.height; ++y)
          for (int x = 0; x < p.width; ++x)
            if (icon.andMask[static_cast<size_t>(y) * p.width + x])
              mask[maskRow * (p.height - 1 - y) + x / 8] |= static_cast<char>(0x80 >> (x % 8));
      }
      // The height is doubled because it counts the colour rows and the mask rows together.
      blob = InfoHeader(40, p.width, p.height * 2, icon.bitCount, 0, 0,
                        icon.bitCount <= 8 ? static_cast<uint32_t>(p.palette.size()) : 0, {});
      if (icon.bitCount <= 8)
        for (const Rgb& c : p.palette) {
          blob.push_back(static_cast<char>(c.b));
          blob.push_back(static_cast<char>(c.g));
          blob.push_back(static_cast<char>(c.r));
          blob.push_back(0);
        }
      blob += pixels + mask;
    }
    blobs.push_back(blob);
  }
  // Image data starts after the 6-byte header and one 16-byte entry per image: at 38 for two
  // images.
  size_t offset = 6 + 16 * images.size();
  std::string body;
  for (size_t i = 0; i < images.size(); ++i) {
    const IconImage& icon = images[i];
    // The size fields are single bytes, where 0 stands for 256.
    directory.push_back(static_cast<char>(icon.picture.width >= 256 ? 0 : icon.picture.width));
    directory.push_back(static_cast<char>(icon.picture.height >= 256 ? 0 : icon.picture.height));
    directory.push_back(0);
    directory.push_back(0);
    PutU16(directory, 1);
    // A test can make the directory disagree with the bitmap's own header through
    // directoryBitCount.
    PutU16(directory, static_cast<uint32_t>(icon.directoryBitCount >= 0 ? icon.directoryBitCount : icon.bitCount));
    PutU32(directory, static_cast<uint32_t>(blobs[i].size()));
    PutU32(directory, static_cast<uint32_t>(offset));
    offset += blobs[i].size();
    body += blobs[i];
  }
  return directory + body;
}

// The channels are promoted to int before subtraction, so 10 - 20 is -10 and does not wrap.
int Difference(Rgb a, Rgb b) { return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}); }

int MaxDifference(const RgbImage& a, const RgbImage& b) {
  if (a.Width() != b.Width() || a.Height() != b.Height()) return 255;
  int worst = 0;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x) worst = std::max(worst, Difference(a.Pixel(x, y), b.Pixel(x, y)));
  return worst;
}

std::vector<uint8_t> Bytes(const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); }

}  // namespace fixtures
