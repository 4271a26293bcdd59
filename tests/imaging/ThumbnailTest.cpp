/*
 * Checks the path from a picture's bytes to its thumbnail, beginning with the whole-number
 * arithmetic that places the picture in the target. CreateThumb then decodes by extension, draws
 * into the target's bitmap and encodes that as JPEG. Tests that need exact colours read the
 * bitmap, and those that decode the stored JPEG allow for its loss. Failures are told apart by
 * their kind and their messages.
 */
#include <gtest/gtest.h>

#include "imaging/JpegCodec.h"
#include "imaging/Thumbnail.h"
#include "tests/imaging/ImageFixtures.h"

namespace imaging {
namespace {

using fixtures::Bytes;
using fixtures::Difference;

// One worked placement: the picture's size, the target's size, the way of fitting and the
// rectangle to expect.
struct PlacementCase {
  const char* name;
  int pictureW, pictureH, targetW, targetH;
  ThumbFit fit;
  DrawRect expected;
};

TEST(ThumbPlacement, FollowsTheIntegerArithmetic) {
  // Aspects are width * 100 / height, cut to whole numbers. 400 x 300 gives 133, above the
  // target's 100, so the width fills and the height is 100 * 100 / 133 = 75, at top (100 - 75) / 2
  // = 12. A height or width of 0 is a valid outcome for extreme shapes: 1000 x 3 gives 33333, and
  // 50 * 100 / 33333 is 0.
  const PlacementCase cases[] = {
      {"landscape into square", 400, 300, 100, 100, ThumbFit::kLetterbox, {0, 12, 100, 75}},
      {"portrait into wide", 300, 400, 200, 100, ThumbFit::kLetterbox, {62, 0, 75, 100}},
      {"same aspect fills", 200, 100, 174, 87, ThumbFit::kLetterbox, {0, 0, 174, 87}},
      {"truncating aspect", 1000, 3, 50, 50, ThumbFit::kLetterbox, {0, 25, 50, 0}},
      {"tile: portrait fits by height", 300, 400, 124, 92, ThumbFit::kTile, {27, 0, 69, 92}},
      {"tile: square fits by height", 100, 100, 124, 92, ThumbFit::kTile, {16, 0, 92, 92}},
      {"tile: slightly wide is cropped", 110, 100, 124, 92, ThumbFit::kTile, {0, -10, 124, 112}},
      {"tile: very wide letterboxed", 400, 100, 124, 92, ThumbFit::kTile, {0, 30, 124, 31}},
      {"hair-thin picture", 1, 200, 10, 20, ThumbFit::kLetterbox, {5, 0, 0, 20}},
  };
  for (const PlacementCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The target's aspect is cut to a whole number in the same way, so 174 x 87 gives exactly 200
    // and matches a 200 x 100 picture.
    DrawRect r = ThumbPlacement(PictureAspect(c.pictureW, c.pictureH), int64_t{c.targetW} * 100 / c.targetH, c.targetW,
                                c.targetH, c.fit);
    EXPECT_EQ(r.left, c.expected.left);
    EXPECT_EQ(r.top, c.expected.top);
    EXPECT_EQ(r.width, c.expected.width);
    EXPECT_EQ(r.height, c.expected.height);
  }
}

TEST(ThumbPlacement, ZeroAspectNeverDividesByZero) {
  // An undecoded kind (A = 0) in a target narrower than 1:100 (R = 0) would divide W * 100 by A.
  DrawRect r = ThumbPlacement(0, 0, 1, 200, ThumbFit::kLetterbox);
  EXPECT_EQ(r.width, 0);
  r = ThumbPlacement(0, 0, 1, 200, ThumbFit::kTile);
  EXPECT_EQ(r.width, 0);
}

RgbImage DecodeResult(const PictureTarget& target) {
  DecodedPicture decoded;
  std::string error;
  // ASSERT_TRUE cannot be used in a function that returns a value. After a failed decode the test
  // goes on with whatever image is there, so callers check the size before relying on pixels.
  EXPECT_TRUE(DecodeJpeg(target.Jpeg().data(), target.Jpeg().size(), decoded, error)) << error;
  return std::move(decoded.image);
}

TEST(CreateThumb, LetterboxesALandscapePictureInWhite) {
  fixtures::IndexedPicture red = fixtures::Blocks(400, 300, 1, 1, 1);  // all palette[0]
  const Rgb colour = red.palette[0];
  PictureTarget target(100, 100);
  PictureResult result = CreateThumb(Bytes(fixtures::MakeBmp(red)), target, 100, 100, ".BMP");
  ASSERT_TRUE(result.ok) << result.detail;
  RgbImage shown = DecodeResult(target);
  ASSERT_EQ(shown.Width(), 100);
  ASSERT_EQ(shown.Height(), 100);
  // Drawn 100 x 75 at top 12: rows 0..11 and 87..99 white, the rest the picture's colour.
  for (int y : {0, 3, 96, 99}) EXPECT_LE(Difference(shown.Pixel(50, y), kWhite), 6) << "row " << y;
  // JPEG works in blocks of 8 rows. The edges at 12 and 87 fall in rows 8 to 15 and 80 to 87, and
  // no probed row lies in those, so blurring at the edges cannot disturb the comparison.
  for (int y : {17, 50, 76}) EXPECT_LE(Difference(shown.Pixel(50, y), colour), 12) << "row " << y;
  EXPECT_EQ(target.Picture().Width(), 100);
}

TEST(CreateThumb, PortraitPictureIsCentredAcross) {
  fixtures::IndexedPicture blue = fixtures::Blocks(300, 400, 1, 1, 3);
  PictureTarget target(200, 100);
  ASSERT_TRUE(CreateThumb(Bytes(fixtures::MakeBmp(blue)), target, 200, 100, ".BMP").ok);
  // Drawn 75 x 100 at left 62: exact in the bitmap before JPEG.
  const RgbImage& bitmap = target.Picture();
  EXPECT_EQ(bitmap.Pixel(61, 50), kWhite);
  EXPECT_EQ(bitmap.Pixel(62, 50), blue.palette[0]);
  // The picture covers columns 62 to 62 + 75 - 1 = 136, so these four probes pin both edges to the
  // pixel.
  EXPECT_EQ(bitmap.Pixel(136, 50), blue.palette[0]);
  EXPECT_EQ(bitmap.Pixel(137, 50), kWhite);
}

TEST(CreateThumb, UnsupportedExtensionGivesPlainWhite) {
  PictureTarget target(60, 40);
  PictureResult result = CreateThumb(Bytes("\x89PNG not decoded"), target, 60, 40, ".PNG");
  ASSERT_TRUE(result.ok);
  EXPECT_TRUE(result.messages.empty());
  EXPECT_FALSE(target.Jpeg().empty());
  RgbImage shown = DecodeResult(target);
  // The white has passed through JPEG, so a difference of 2 is allowed.
  for (int y = 0; y < shown.Height(); ++y)
    for (int x = 0; x < shown.Width(); ++x) ASSERT_LE(Difference(shown.Pixel(x, y), kWhite), 2);
}

TEST(CreateThumb, BadSizesGiveTheirMessages) {
  struct Case {
    int w, h;
    std::vector<std::string> messages;
  } cases[] = {
      {0, 10, {kMsgInvalidThumbWidth}},
      {-5, 10, {kMsgInvalidThumbWidth}},
      {10, 0, {kMsgInvalidThumbHeight}},
      {0, -1, {kMsgInvalidThumbWidth, kMsgInvalidThumbHeight}},
  };
  for (const Case& c : cases) {
    PictureTarget target(10, 10);
    // The BMP itself is valid, which leaves the size as the only reason to fail. With both sides
    // wrong, the width's message comes first.
    PictureResult result =
        CreateThumb(Bytes(fixtures::MakeBmp(fixtures::Blocks(4, 4, 1, 1, 1))), target, c.w, c.h, ".BMP");
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.failure, PictureFailure::kInvalidSize);
    EXPECT_EQ(result.messages, c.messages);
    // A refused size leaves no bitmap in the target, not even a white one.
    EXPECT_TRUE(target.Picture().Empty());
  }
}

TEST(CreateThumb, UndecodablePicturesGiveTheDecodeMessage) {
  const std::string jpeg = fixtures::MakeJpeg(fixtures::Blocks(64, 48, 4, 4, 6).ToRgb());
  struct Case {
    const char* name;
    std::string bytes;
    const char* extension;
  } cases[] = {
      {"metafile", "\x01\x00\x00\x00 EMF header", ".EMF"},
      {"empty file", "", ".JPG"},
      {"truncated JPEG", jpeg.substr(0, jpeg.size() / 2), ".JPG"},
      {"JPEG named GIF", jpeg, ".GIF"},
      {"text named BMP", "hello, world", ".BMP"},
  };
  // The extension alone chooses the decoder, so a valid JPEG named .GIF fails, and half a JPEG is
  // refused instead of being shown in part.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PictureTarget target(50, 50);
    PictureResult result = CreateThumb(Bytes(c.bytes), target, 50, 50, c.extension);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.failure, PictureFailure::kDecode);
    EXPECT_EQ(result.messages, std::vector<std::string>{kMsgThumbNotDecoded});
  }
}

TEST(CreateThumb, AbsurdTargetSizeGivesTheBitmapMessage) {
  // 70000 * 70000 is 4,900,000,000 pixels, more than 32 bits can count. The .TXT extension keeps
  // decoding out of it, so the bitmap is the step that fails.
  PictureTarget target(70000, 70000);
  PictureResult result = CreateThumb(Bytes("x"), target, 70000, 70000, ".TXT");
  EXPECT_EQ(result.failure, PictureFailure::kBitmap);
  EXPECT_EQ(result.messages, std::vector<std::string>{kMsgThumbBitmapFailed});
}

TEST(CreateThumb, ShrinkingAveragesInsteadOfPickingPixels) {
  // One-pixel black and white stripes shrunk 4:1 must come out mid grey; nearest-pixel sampling
  // would give solid black or white.
  fixtures::IndexedPicture stripes;
  stripes.width = 400;
  stripes.height = 400;
  stripes.palette = {{0, 0, 0}, {255, 255, 255}};
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < 400; ++x) stripes.indices.push_back(static_cast<uint8_t>(x % 2));
  PictureTarget target(100, 100);
  ASSERT_TRUE(CreateThumb(Bytes(fixtures::MakeBmp(stripes, {.bitCount = 1})), target, 100, 100, ".BMP").ok);
  // Four source columns, two black and two white, average to 127.5.
  for (int x : {0, 33, 99}) EXPECT_LE(Difference(target.Picture().Pixel(x, 50), {128, 128, 128}), 2);
}

TEST(CreateThumb, ExifOrientationSixStandsAPhotoUpright) {
  // A landscape file whose left half is red and right half green, to be turned 90 degrees clockwise:
  // upright it is portrait, red on top, green below.
  fixtures::IndexedPicture halves = fixtures::Blocks(160, 80, 2, 1, 3);
  const std::string jpeg = fixtures::MakeJpeg(halves.ToRgb(), 6);
  PictureTarget target(100, 100);
  // Left unturned, the 160 x 80 picture would be drawn 100 x 50 at top 25 and would colour 10, 50
  // and 90, 50, so the white probes show that the turn comes before the placement.
  ASSERT_TRUE(CreateThumb(Bytes(jpeg), target, 100, 100, ".JPG").ok);
  const RgbImage& shown = target.Picture();
  // Portrait 80 x 160 into 100 x 100: drawn 50 x 100 at left 25.
  EXPECT_EQ(shown.Pixel(10, 50), kWhite);
  EXPECT_EQ(shown.Pixel(90, 50), kWhite);
  EXPECT_LE(Difference(shown.Pixel(50, 20), halves.palette[0]), 16);
  EXPECT_LE(Difference(shown.Pixel(50, 80), halves.palette[1]), 16);
}

TEST(CreateThumb, TileCropsAWidePictureAndKeepsItsMiddle) {
  // 110 x 100, top tenth and bottom tenth different: fitted by width into 124 x 92 it is 112 high at
  // top -10, so the outer bands are cut and the middle fills the tile.
  fixtures::IndexedPicture bands = fixtures::Blocks(110, 100, 1, 10, 3);
  PictureTarget target(124, 92);
  ASSERT_TRUE(CreateThumb(Bytes(fixtures::MakeBmp(bands)), target, 124, 92, ".BMP", kWhite, ThumbFit::kTile).ok);
  const RgbImage& shown = target.Picture();
  EXPECT_NE(shown.Pixel(60, 0), kWhite);
  EXPECT_NE(shown.Pixel(60, 91), kWhite);
  // Letterboxed, the picture would be 92 * 110 / 100 = 101 wide at left 11 and column 0 would be
  // white, so this probe tells the tile fit from the letterbox.
  EXPECT_NE(shown.Pixel(0, 46), kWhite);
}

TEST(CreateThumb, BackgroundColourFillsTheLetterbox) {
  PictureTarget target(80, 80);
  const Rgb grey{90, 90, 90};
  ASSERT_TRUE(
      CreateThumb(Bytes(fixtures::MakeBmp(fixtures::Blocks(80, 20, 1, 1, 1))), target, 80, 80, ".BMP", grey).ok);
  // 80 x 20 in a square of 80 is drawn 20 high at top 30, so row 2 is background.
  EXPECT_EQ(target.Picture().Pixel(40, 2), grey);
}

}  // namespace
}  // namespace imaging
