/*
 * Builds icon files from one or more solid images and checks which image the decoder picks and how
 * it treats transparency. Each image has its own colour, so one pixel of the result tells which
 * was chosen. Broken directories, cut data and icons with nothing but PNG images must be refused.
 */
#include <gtest/gtest.h>

#include "imaging/IcoDecoder.h"
#include "tests/imaging/ImageFixtures.h"

namespace imaging {
namespace {

using fixtures::IconImage;

bool Decode(const std::string& bytes, RgbImage& out, std::string& error) {
  return DecodeIco(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), out, error);
}

// Blocks() is asked for 16 colours although one is used, so that the palette is the
// TestPalette(16) the checks look into. colourIndex must therefore be below 16.
IconImage Solid(int size, int bitCount, int colourIndex) {
  IconImage icon;
  icon.picture = fixtures::Blocks(size, size, 1, 1, 16);
  std::fill(icon.picture.indices.begin(), icon.picture.indices.end(), static_cast<uint8_t>(colourIndex));
  icon.bitCount = bitCount;
  return icon;
}

TEST(IcoDecoder, PicksTheLargestThenTheDeepestImage) {
  struct Case {
    const char* name;
    std::vector<IconImage> images;
    int expectedSize;
    int expectedColour;
  } cases[] = {
      {"largest wins", {Solid(16, 32, 1), Solid(48, 4, 2), Solid(32, 32, 3)}, 48, 2},
      {"deepest among the largest", {Solid(32, 4, 1), Solid(32, 32, 2), Solid(32, 8, 3)}, 32, 2},
      {"depth from the image header when the directory says 0",
       {[] {
          IconImage i = Solid(32, 8, 1);
          // With 0 in the directory the depth is known from the image's own header alone. The
          // 24-bit image must still win over the 8-bit one of the same size.
          i.directoryBitCount = 0;
          return i;
        }(),
        [] {
          IconImage i = Solid(32, 24, 2);
          i.directoryBitCount = 0;
          return i;
        }()},
       32,
       2},
      {"a PNG best image falls back to the next",
       {[] {
          IconImage i = Solid(256, 32, 1);
          // As the largest image this one is the first choice, but it is stored as PNG, so the
          // decoder must go on to the 48-pixel one instead of failing.
          i.png = true;
          return i;
        }(),
        Solid(48, 32, 3)},
       48,
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RgbImage decoded;
    std::string error;
    ASSERT_TRUE(Decode(fixtures::MakeIco(c.images), decoded, error)) << error;
    EXPECT_EQ(decoded.Width(), c.expectedSize);
    EXPECT_EQ(decoded.Height(), c.expectedSize);
    // The centre pixel shows which image won, which the size alone cannot when several images are
    // 32 x 32.
    EXPECT_EQ(decoded.Pixel(c.expectedSize / 2, c.expectedSize / 2), fixtures::TestPalette(16)[c.expectedColour]);
  }
}

TEST(IcoDecoder, TransparencyShowsWhite) {
  // AND mask on an 8-bit image: the left column transparent.
  IconImage masked = Solid(16, 8, 4);  // black
  // The mask has one entry per pixel, row by row, with 1 for transparent; y * 16 is the first
  // pixel of row y.
  masked.andMask.assign(16 * 16, 0);
  for (int y = 0; y < 16; ++y) masked.andMask[static_cast<size_t>(y) * 16] = 1;
  RgbImage decoded;
  std::string error;
  ASSERT_TRUE(Decode(fixtures::MakeIco({masked}), decoded, error)) << error;
  EXPECT_EQ(decoded.Pixel(0, 3), kWhite);
  EXPECT_EQ(decoded.Pixel(1, 3), (Rgb{0, 0, 0}));
  // 32-bit with half alpha: black blended half way to white.
  IconImage translucent = Solid(16, 32, 4);
  translucent.alpha = 128;
  ASSERT_TRUE(Decode(fixtures::MakeIco({translucent}), decoded, error)) << error;
  // Alpha 128 over white leaves 255 - 128 = 127 of a black pixel in each channel. A difference of
  // 1 is allowed for rounding.
  EXPECT_LE(fixtures::Difference(decoded.Pixel(5, 5), {127, 127, 127}), 1);
}

TEST(IcoDecoder, DamagedOrUnsupportedFilesFailCleanly) {
  const std::string ico = fixtures::MakeIco({Solid(32, 32, 1)});
  std::string offsetPastEnd = ico;
  // The directory entry follows the 6-byte header and holds the image offset in its last four
  // bytes, 18 to 21. Filling the lower three gives at least 16777215, far past the end.
  offsetPastEnd[18] = offsetPastEnd[19] = offsetPastEnd[20] = static_cast<char>(0xFF);
  std::string manyEntries = ico;
  // Bytes 4 and 5 are the entry count, so the directory would run on into the image data and
  // beyond the file.
  manyEntries[4] = manyEntries[5] = static_cast<char>(0xFF);  // 65535 entries, one present
  struct Case {
    const char* name;
    std::string bytes;
    bool decodes;
  } cases[] = {
      {"only PNG images", fixtures::MakeIco({[] {
         IconImage i = Solid(64, 32, 1);
         i.png = true;
         return i;
       }()}),
       false},
      {"cut in the directory", ico.substr(0, 10), false},
      {"cut in the pixels", ico.substr(0, ico.size() - 32 * 32 * 2), false},
      {"image offset past the end", offsetPastEnd, false},
      {"no entries", std::string("\0\0\1\0\0\0", 6), false},
      {"not an icon", "BM............................", false},
      {"directory claims more entries than the file holds", manyEntries, false},
  };
  for (const Case& c : cases) {
    RgbImage decoded;
    std::string error;
    EXPECT_EQ(Decode(c.bytes, decoded, error), c.decodes) << c.name << ": " << error;
  }
}

}  // namespace
}  // namespace imaging
