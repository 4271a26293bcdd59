/*
 * Encodes small indexed pictures as GIF, decodes them again and expects the same pixels back. It
 * covers both signatures, interlacing, and a frame smaller than its screen, where what the frame
 * leaves open must come out white. Damaged input must return false with an error text.
 */
#include <gtest/gtest.h>

#include "imaging/GifDecoder.h"
#include "tests/imaging/ImageFixtures.h"

namespace imaging {
namespace {

bool Decode(const std::string& bytes, RgbImage& out, std::string& error) {
  return DecodeGif(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), out, error);
}

TEST(GifDecoder, DecodesBothVersionsExactly) {
  // 37 x 23 does not divide evenly into 5 x 3 blocks, and 23 rows are not a multiple of the
  // interlace step of 8.
  fixtures::IndexedPicture picture = fixtures::Blocks(37, 23, 5, 3, 7);
  struct Case {
    const char* name;
    fixtures::GifOptions options;
    const char* signature;
  } cases[] = {
      {"GIF87a", {.gif89 = false}, "GIF87a"},
      {"GIF89a", {.gif89 = true}, "GIF89a"},
      {"interlaced", {.gif89 = true, .interlaced = true}, "GIF89a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string gif = fixtures::MakeGif(picture, c.options);
    // Checks the fixture first, so that each case really exercises the version it names.
    ASSERT_EQ(gif.substr(0, 6), c.signature);
    RgbImage decoded;
    std::string error;
    ASSERT_TRUE(Decode(gif, decoded, error)) << error;
    EXPECT_EQ(fixtures::MaxDifference(decoded, picture.ToRgb()), 0);
  }
}

TEST(GifDecoder, TransparentAndUncoveredPixelsAreWhite) {
  fixtures::IndexedPicture picture = fixtures::Blocks(10, 10, 2, 1, 2);  // left index 0, right index 1
  // The 10 x 10 frame at (2, 1) covers columns 2 to 11 and rows 1 to 10 of the 14 x 12 screen.
  // Screen pixel (10, 5) is frame pixel (8, 4), in the right half with the transparent index.
  const std::string gif = fixtures::MakeGif(
      picture, {.gif89 = true, .transparentIndex = 1, .screenWidth = 14, .screenHeight = 12, .left = 2, .top = 1});
  RgbImage decoded;
  std::string error;
  ASSERT_TRUE(Decode(gif, decoded, error)) << error;
  ASSERT_EQ(decoded.Width(), 14);
  ASSERT_EQ(decoded.Height(), 12);
  EXPECT_EQ(decoded.Pixel(0, 0), kWhite);              // outside the frame
  EXPECT_EQ(decoded.Pixel(3, 5), picture.palette[0]);  // frame pixel at (1, 4)
  EXPECT_EQ(decoded.Pixel(10, 5), kWhite);             // transparent
}

TEST(GifDecoder, DamagedFilesFailCleanly) {
  const std::string gif = fixtures::MakeGif(fixtures::Blocks(40, 40, 4, 4, 16));
  // Screen 4 x 4, two colours, one frame whose LZW codes (all ones at 3 bits: code 7) point past the
  // table.
  const std::string badLzw = std::string("GIF89a\x04\0\x04\0\x80\0\0", 13) + std::string("\0\0\0\xFF\xFF\xFF", 6) +
                             std::string(",\0\0\0\0\x04\0\x04\0\0", 10) + std::string("\x02\x03\xFF\xFF\xFF\0;", 7);
  std::string giantScreen = gif;
  // Bytes 6 to 9 are the screen's width and height, 16 bits each.
  giantScreen[6] = giantScreen[7] = giantScreen[8] = giantScreen[9] = static_cast<char>(0xFF);
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"bad LZW codes", badLzw},
      {"cut in the picture data", gif.substr(0, gif.size() / 2)},
      {"cut in the header", gif.substr(0, 8)},
      {"no frame", gif.substr(0, 13 + 48) + ";"},
      {"65535 x 65535 screen", giantScreen},
      {"not a GIF", "\xFF\xD8\xFF\xE0 JPEG"},
  };
  // In badLzw a minimum code size of 2 makes 4 the clear code, 5 the end code and 6 the first free
  // one, so 7 cannot be valid yet. The file without a frame keeps 13 header bytes and 16 colours
  // of 3 bytes, then the trailer.
  for (const Case& c : cases) {
    RgbImage decoded;
    std::string error;
    EXPECT_FALSE(Decode(c.bytes, decoded, error)) << c.name;
    EXPECT_FALSE(error.empty()) << c.name;
  }
}

}  // namespace
}  // namespace imaging
