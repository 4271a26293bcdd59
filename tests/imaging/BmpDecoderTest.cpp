/*
 * Builds bitmaps in memory, decodes them and compares the pixels with the picture they were made
 * from. The fixtures write a valid file for a chosen depth, compression and header size; the
 * damage tests then overwrite header fields or cut and replace the data behind them. A good file
 * must decode exactly, and a damaged one must return false with an error text. Pictures that
 * exceed the decoder's limits must be refused as well.
 */
#include <gtest/gtest.h>

#include "imaging/BmpDecoder.h"
#include "tests/imaging/ImageFixtures.h"

namespace imaging {
namespace {

// Hands the bytes over as pointer and length, so zero bytes inside the string count as data. Most
// callers keep the default limits.
bool Decode(const std::string& bytes, RgbImage& out, std::string& error, const DecodeLimits& limits = {}) {
  return DecodeBmp(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), out, error, limits);
}

// Overwrites four bytes in little-endian order whatever the host's own order is: 100000
// (0x000186A0) becomes A0 86 01 00. The position is not checked, so at + 3 must lie inside the
// string.
void PutU32(std::string& s, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + i] = static_cast<char>(v >> (8 * i));
}

TEST(BmpDecoder, DecodesEveryCommonFormat) {
  struct Case {
    const char* name;
    int colours;
    fixtures::BmpOptions options;
  } cases[] = {
      {"1 bit", 2, {.bitCount = 1}},
      {"4 bit", 16, {.bitCount = 4}},
      {"8 bit", 100, {.bitCount = 8}},
      {"8 bit top-down", 100, {.bitCount = 8, .topDown = true}},
      {"16 bit 5-5-5", 16, {.bitCount = 16}},
      {"16 bit 5-6-5 bit fields", 16, {.bitCount = 16, .compression = 3, .masks = {0xF800, 0x07E0, 0x001F}}},
      {"24 bit", 16, {.bitCount = 24}},
      {"24 bit top-down", 16, {.bitCount = 24, .topDown = true}},
      {"32 bit", 16, {.bitCount = 32}},
      {"32 bit bit fields", 16, {.bitCount = 32, .compression = 3, .masks = {0x000000FF, 0x0000FF00, 0x00FF0000}}},
      {"32 bit V5 header",
       16,
       {.bitCount = 32, .compression = 3, .headerSize = 124, .masks = {0xFF0000, 0xFF00, 0xFF}}},
      {"24 bit V4 header", 16, {.bitCount = 24, .headerSize = 108}},
      {"8 bit core header", 50, {.bitCount = 8, .headerSize = 12}},
      {"RLE8", 30, {.bitCount = 8, .compression = 1}},
      {"RLE4", 16, {.bitCount = 4, .compression = 2}},
  };
  // Odd width so every row needs padding; blocks so RLE has runs.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Nine blocks across and three down make each block 5 x 7 pixels, so neighbouring pixels
    // repeat.
    fixtures::IndexedPicture picture = fixtures::Blocks(45, 21, 9, 3, c.colours);
    RgbImage decoded;
    std::string error;
    // ASSERT leaves the whole test, so the formats after a failing one are not tried in that run.
    ASSERT_TRUE(Decode(fixtures::MakeBmp(picture, c.options), decoded, error)) << error;
    // The expected picture depends on the options too, because 16-bit pixels keep only 5 or 6 bits
    // of each channel.
    EXPECT_EQ(fixtures::MaxDifference(decoded, fixtures::ExpectedBmp(picture, c.options)), 0);
  }
}

TEST(BmpDecoder, RleDeltaAndLiteralRuns) {
  // 6 x 3 RLE8, bottom-up. Bottom row: literal 1 2 3 (padded), then a run of three 4s. End of line,
  // then a delta of (2, 1) skips the middle row to the top row's third pixel, where a run of two 5s
  // follows; then end of bitmap.
  fixtures::IndexedPicture palette = fixtures::Blocks(1, 1, 1, 1, 8);
  fixtures::BmpOptions options{.bitCount = 8, .compression = 1};
  std::string bmp = fixtures::MakeBmp(fixtures::Blocks(6, 3, 1, 1, 8), options);
  // The pixel data starts after the 14-byte file header, the 40-byte info header and eight palette
  // entries of 4 bytes, at 86.
  const size_t pixelsAt = 14 + 40 + 8 * 4;
  // The explicit length is needed because the data begins with a zero byte, at which a plain
  // string literal would end.
  const std::string rle("\x00\x03\x01\x02\x03\x00\x03\x04\x00\x00\x00\x02\x02\x01\x02\x05\x00\x01", 18);
  bmp = bmp.substr(0, pixelsAt) + rle;
  RgbImage decoded;
  std::string error;
  ASSERT_TRUE(Decode(bmp, decoded, error)) << error;
  const std::vector<Rgb>& p = palette.palette;
  const Rgb expectedBottom[6] = {p[1], p[2], p[3], p[4], p[4], p[4]};
  // The decoded image counts rows from the top, so the bottom row, stored first in the file, is
  // row 2.
  for (int x = 0; x < 6; ++x) EXPECT_EQ(decoded.Pixel(x, 2), expectedBottom[x]) << x;
  for (int x = 0; x < 6; ++x) EXPECT_EQ(decoded.Pixel(x, 1), kWhite) << "skipped row " << x;
  // Pixels that the delta jumps over, or that come after the last run, keep the white background.
  EXPECT_EQ(decoded.Pixel(1, 0), kWhite);
  EXPECT_EQ(decoded.Pixel(2, 0), p[5]);
  EXPECT_EQ(decoded.Pixel(3, 0), p[5]);
  EXPECT_EQ(decoded.Pixel(4, 0), kWhite);
}

TEST(BmpDecoder, TinyFileWithAnImpliedFullColourTableDecodes) {
  // 8 bits with a colour count of 0 implies 256 entries (1024 bytes); this whole file is 78 bytes.
  fixtures::IndexedPicture picture = fixtures::Blocks(4, 2, 4, 1, 4);
  std::string bmp = fixtures::MakeBmp(picture, {.bitCount = 8});
  // The colour count sits 32 bytes into the info header. The file really holds four entries: 14 +
  // 40 + 4 * 4 + 2 rows of 4 bytes = 78, so a decoder insisting on all 1024 table bytes would
  // reject it.
  PutU32(bmp, 14 + 32, 0);
  ASSERT_EQ(bmp.size(), 78u);
  RgbImage decoded;
  std::string error;
  ASSERT_TRUE(Decode(bmp, decoded, error)) << error;
  EXPECT_EQ(fixtures::MaxDifference(decoded, picture.ToRgb()), 0);
}

TEST(BmpDecoder, IndexPastThePaletteIsBlackNotARead) {
  fixtures::IndexedPicture picture = fixtures::Blocks(8, 2, 2, 1, 2);
  picture.indices[0] = 200;  // the table has two entries
  RgbImage decoded;
  std::string error;
  ASSERT_TRUE(Decode(fixtures::MakeBmp(picture, {.bitCount = 8}), decoded, error)) << error;
  EXPECT_EQ(decoded.Pixel(0, 0), (Rgb{0, 0, 0}));
  // The bad index affects its own pixel; the rest of the row still takes its colours from the
  // table.
  EXPECT_EQ(decoded.Pixel(7, 0), picture.palette[1]);
}

TEST(BmpDecoder, DamagedFilesFailCleanly) {
  const std::string bmp = fixtures::MakeBmp(fixtures::Blocks(40, 30, 4, 3, 16), {.bitCount = 24});
  std::string absurd = bmp;
  // Offsets 18 and 22 hold width and height. 100000 * 100000 is 10^10, more than 32 bits can hold,
  // so the size check must not be done in 32-bit arithmetic.
  PutU32(absurd, 18, 100000);
  PutU32(absurd, 22, 100000);
  std::string negativeWidth = bmp;
  // Read as a signed number this width is -16.
  PutU32(negativeWidth, 18, 0xFFFFFFF0u);
  std::string minHeight = bmp;
  // This is -2^31. A negative height normally means top-down rows, but this one has no positive
  // counterpart in 32 bits.
  PutU32(minHeight, 22, 0x80000000u);
  std::string badDepth = bmp;
  badDepth[28] = 7;
  std::string pngInside = bmp;
  PutU32(pngInside, 30, 5);
  std::string offsetPastEnd = bmp;
  PutU32(offsetPastEnd, 10, 0x7FFFFFFF);
  std::string rleTruncatedLiteral =
      fixtures::MakeBmp(fixtures::Blocks(6, 3, 1, 1, 8), {.bitCount = 8, .compression = 1});
  // Keeps the headers and the eight palette entries, then announces a literal run of nine pixels
  // with two bytes behind it.
  rleTruncatedLiteral = rleTruncatedLiteral.substr(0, 14 + 40 + 32) + std::string("\x00\x09\x01\x02", 4);
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"empty", ""},
      {"file header only", bmp.substr(0, 14)},
      {"cut in the info header", bmp.substr(0, 30)},
      {"cut in the pixels", bmp.substr(0, bmp.size() - 10)},
      {"100000 x 100000", absurd},
      {"negative width", negativeWidth},
      {"most negative height", minHeight},
      {"7 bits per pixel", badDepth},
      {"PNG compression", pngInside},
      {"pixel offset past the end", offsetPastEnd},
      {"RLE literal past the end", rleTruncatedLiteral},
      {"not a bitmap", "GIF89a......................................"},
  };
  for (const Case& c : cases) {
    RgbImage decoded;
    std::string error;
    EXPECT_FALSE(Decode(c.bytes, decoded, error)) << c.name;
    // Callers have the text alone to tell them why a file was refused, so it must not be empty.
    EXPECT_FALSE(error.empty()) << c.name;
  }
}

TEST(BmpDecoder, RleCannotClaimHugeSizesPastTheLimit) {
  // RLE lets a tiny file claim a big picture; the limit is checked before anything is allocated.
  std::string bmp = fixtures::MakeBmp(fixtures::Blocks(6, 3, 1, 1, 8), {.bitCount = 8, .compression = 1});
  // 60000 * 60000 is 3.6 billion pixels, claimed by a file with data for 18.
  PutU32(bmp, 18, 60000);
  PutU32(bmp, 22, 60000);
  RgbImage decoded;
  std::string error;
  EXPECT_FALSE(Decode(bmp, decoded, error));
  // This file is intact and uncompressed, so the limit is the reason to refuse it: 200 * 100 =
  // 20000 pixels, one more than allowed.
  EXPECT_FALSE(Decode(fixtures::MakeBmp(fixtures::Blocks(200, 100, 1, 1, 8), {.bitCount = 8}), decoded, error,
                      DecodeLimits{19999}));
}

}  // namespace
}  // namespace imaging
