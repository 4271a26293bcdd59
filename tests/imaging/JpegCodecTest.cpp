/*
 * Exercises JPEG decoding and EXIF orientation parsing on files encoded in memory by the fixtures.
 * The tests pass bytes through the local Decode helper and then compare pixels with the source
 * picture within a tolerance, since JPEG is lossy. The others feed in damaged or oversized data
 * and check that the decoder reports an error and leaves no image.
 */
#include <gtest/gtest.h>

#include "imaging/ExifOrientation.h"
#include "imaging/JpegCodec.h"
#include "tests/imaging/ImageFixtures.h"

namespace imaging {
namespace {

using fixtures::Difference;

// Lets the tests pass strings and leave out what they do not care about; the defaults request no
// particular size and keep the standard limits.
bool Decode(const std::string& bytes, DecodedPicture& out, std::string& error, const SizeWanted& wanted = {},
            const DecodeLimits& limits = {}) {
  return DecodeJpeg(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), out, error, wanted, limits);
}

TEST(JpegCodec, RoundTripKeepsColoursWithinTolerance) {
  // Each block is 32 x 32 pixels, and with six blocks and six colours each colour appears once.
  fixtures::IndexedPicture blocks = fixtures::Blocks(96, 64, 3, 2, 6);
  RgbImage original = blocks.ToRgb();
  DecodedPicture decoded;
  std::string error;
  ASSERT_TRUE(Decode(fixtures::MakeJpeg(original), decoded, error)) << error;
  EXPECT_EQ(decoded.size.width, 96);
  EXPECT_EQ(decoded.size.height, 64);
  // Block centres, away from the edges JPEG blurs.
  for (int by = 0; by < 2; ++by)
    for (int bx = 0; bx < 3; ++bx) {
      // The block at (2, 1) is sampled at (80, 48), 16 pixels from its nearest edges.
      int x = bx * 32 + 16, y = by * 32 + 16;
      EXPECT_LE(Difference(decoded.image.Pixel(x, y), original.Pixel(x, y)), 10) << x << "," << y;
    }
}

// The flat colour leaves no edges to blur, so the tolerance can be tighter than for the block
// pictures.
TEST(JpegCodec, AdobeCmykBecomesTheRightRgb) {
  // Stored inverted: ink C = 55, M = 155, Y = 205, K = 0 reads as R 200, G 100, B 50.
  const uint8_t stored[4] = {200, 100, 50, 255};
  DecodedPicture decoded;
  std::string error;
  ASSERT_TRUE(Decode(fixtures::MakeCmykJpeg(16, 16, stored), decoded, error)) << error;
  EXPECT_LE(Difference(decoded.image.Pixel(8, 8), {200, 100, 50}), 4);
}

TEST(JpegCodec, ScaleIsTheSmallestStillLargeEnough) {
  // numerator is in eighths of the full size. Scaled sizes round up: 801 / 8 becomes 101, so a
  // wanted width of 101 is met by 1/8 while 102 needs 2/8. A wanted size of zero gives the
  // smallest scale, and one above the original gives 8.
  struct Case {
    int w, h, wantW, wantH, numerator;
  } cases[] = {
      {5120, 2880, 174, 97, 1},                         // 640 x 360 is plenty
      {1024, 768, 174, 116, 2},                         // 128 x 96 is too small, 256 x 192 will do
      {800, 600, 800, 600, 8},  {801, 600, 101, 1, 1},  // 1/8 rounds up to 101
      {801, 600, 102, 1, 2},    {100, 100, 0, 0, 1},   {100, 100, 500, 500, 8},  // enlarging: full size
  };
  for (const Case& c : cases) {
    EXPECT_EQ(JpegScaleFor(c.w, c.h, c.wantW, c.wantH), c.numerator) << c.w << "x" << c.h;
  }
}

TEST(JpegCodec, ReducedDecodeReportsTheFullSize) {
  DecodedPicture decoded;
  std::string error;
  const std::string jpeg = fixtures::MakeJpeg(fixtures::Blocks(640, 480, 4, 4, 6).ToRgb());
  // The callback receives the full size and answers with the size needed. 80 x 60 is exactly one
  // eighth of 640 x 480, so the image has those dimensions while decoded.size keeps the original
  // ones.
  ASSERT_TRUE(Decode(jpeg, decoded, error, [](PictureSize) { return PictureSize{80, 60}; })) << error;
  EXPECT_EQ(decoded.image.Width(), 80);
  EXPECT_EQ(decoded.image.Height(), 60);
  EXPECT_EQ(decoded.size.width, 640);
  EXPECT_EQ(decoded.size.height, 480);
}

TEST(JpegCodec, OrientationTurnsPixelsAndSize) {
  // Top-left quadrant marked; where it lands for each orientation (in the upright picture).
  fixtures::IndexedPicture quads = fixtures::Blocks(64, 32, 2, 2, 4);
  const RgbImage original = quads.ToRgb();
  // Four blocks and four colours give each 32 x 16 quadrant its own colour; palette entry 0 is the
  // top-left one.
  const Rgb marked = quads.palette[0];
  struct Case {
    int orientation;
    bool swapped;
    int markX, markY;  // a point inside the marked quadrant once upright
  } cases[] = {
      {1, false, 8, 8}, {2, false, 56, 8}, {3, false, 56, 24}, {4, false, 8, 24},
      {5, true, 8, 8},  {6, true, 24, 8},  {7, true, 24, 56},  {8, true, 8, 56},
  };
  // Orientation 6 needs a quarter turn clockwise: the 64 x 32 picture becomes 32 x 64 and the
  // marked quadrant moves to the top right, where (24, 8) lies. Orientations 5 to 8 swap the
  // sides, so both the reported size and the image width are checked.
  for (const Case& c : cases) {
    for (bool bigEndian : {false, true}) {
      SCOPED_TRACE(testing::Message() << "orientation " << c.orientation << (bigEndian ? " MM" : " II"));
      DecodedPicture decoded;
      std::string error;
      ASSERT_TRUE(Decode(fixtures::MakeJpeg(original, c.orientation, bigEndian), decoded, error)) << error;
      EXPECT_EQ(decoded.size.width, c.swapped ? 32 : 64);
      EXPECT_EQ(decoded.image.Width(), c.swapped ? 32 : 64);
      EXPECT_LE(Difference(decoded.image.Pixel(c.markX, c.markY), marked), 12);
    }
  }
}

TEST(ExifOrientation, DamagedBlocksReadAsUpright) {
  // Offsets used by the cases: byte order at 6, directory offset at 10, entry count at 14, then
  // the entry with its tag at 16, type at 18, count at 20 and value at 24. The explicit length
  // keeps the embedded nulls.
  const std::string good = std::string("Exif\0\0II*\0\x08\0\0\0\x01\0\x12\x01\x03\0\x01\0\0\0\x06\0\0\0", 28);
  // The intact block must read as 6 first; otherwise a result of 1 below would prove nothing.
  ASSERT_EQ(ExifOrientationOf(reinterpret_cast<const uint8_t*>(good.data()), good.size()), 6);
  struct Case {
    const char* name;
    std::string block;
  } cases[] = {
      {"not exif", "JFIF\0\0" + good.substr(6)},
      {"cut in the header", good.substr(0, 9)},
      {"cut in the entry", good.substr(0, 22)},
      {"IFD offset past the end", good.substr(0, 10) + std::string("\xF0\xFF\xFF\xFF", 4) + good.substr(14)},
      {"no orientation tag", good.substr(0, 16) + std::string("\x10\x01", 2) + good.substr(18)},
      {"value out of range", good.substr(0, 24) + std::string("\x09\0", 2)},
      {"wrong type", good.substr(0, 18) + std::string("\x04\0", 2) + good.substr(20)},
      {"bad byte order", "Exif\0\0XX" + good.substr(8)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ExifOrientationOf(reinterpret_cast<const uint8_t*>(c.block.data()), c.block.size()), 1) << c.name;
  }
}

TEST(JpegCodec, DamagedFilesFailCleanly) {
  const std::string jpeg = fixtures::MakeJpeg(fixtures::Blocks(64, 64, 4, 4, 6).ToRgb());
  // SOF0 with a claimed size of 60000 x 60000: refused before anything is decoded.
  std::string huge = jpeg;
  // Finds the baseline frame header. After the two marker bytes come a two-byte length and one
  // byte of precision, so the height is at +5 and the width at +7, both big-endian; 0xEA60 is
  // 60000.
  size_t sof = huge.find("\xFF\xC0");
  ASSERT_NE(sof, std::string::npos);
  huge[sof + 5] = static_cast<char>(0xEA);
  huge[sof + 6] = 0x60;
  huge[sof + 7] = static_cast<char>(0xEA);
  huge[sof + 8] = 0x60;
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"only the start marker", jpeg.substr(0, 2)},
      {"cut in the header", jpeg.substr(0, 100)},
      {"cut in the data", jpeg.substr(0, jpeg.size() - 200)},
      {"not a JPEG", "GIF89a............"},
      {"absurd size", huge},
  };
  // A failure has to leave a message and an empty image, so a caller cannot mistake partial output
  // for a picture.
  for (const Case& c : cases) {
    DecodedPicture decoded;
    std::string error;
    EXPECT_FALSE(Decode(c.bytes, decoded, error)) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
    EXPECT_TRUE(decoded.image.Empty()) << c.name;
  }
}

TEST(JpegCodec, PixelLimitIsHonoured) {
  DecodedPicture decoded;
  std::string error;
  // 100 x 100 is 10000 pixels, one more than the limit allows.
  EXPECT_FALSE(
      Decode(fixtures::MakeJpeg(fixtures::Blocks(100, 100, 1, 1, 1).ToRgb()), decoded, error, {}, DecodeLimits{9999}));
}

}  // namespace
}  // namespace imaging
