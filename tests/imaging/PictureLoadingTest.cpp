/*
 * Checks how a picture file or a stored thumbnail ends up in a PictureTarget, which holds a bitmap
 * together with the JPEG to store. The file tests write bytes into a temporary folder, load them,
 * and then look at the result, the bitmap and the JPEG together, because one load changes them as
 * a set. A decoded picture and an unsupported kind both leave a JPEG behind, while a failed load
 * leaves a white bitmap and an empty JPEG.
 */
#include <gtest/gtest.h>

#include "imaging/JpegCodec.h"
#include "imaging/PictureLoading.h"
#include "tests/imaging/ImageFixtures.h"
#include "tests/support/TempFolder.h"

namespace imaging {
namespace {

// An image without pixels passes as well, because the loops never run, so a width has to be
// checked beside it to prove that a bitmap is there.
bool AllWhite(const RgbImage& image) {
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x)
      if (image.Pixel(x, y) != kWhite) return false;
  return true;
}

TEST(LoadPictureFile, RendersEachKindAtTheTargetSize) {
  testsupport::TempFolder folder;
  fixtures::IndexedPicture picture = fixtures::Blocks(64, 48, 4, 3, 8);
  // The names mix upper and lower case on purpose: the extension has to pick the decoder whatever
  // its case.
  struct Case {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"beach.jpg", fixtures::MakeJpeg(picture.ToRgb())},
      {"beach.JPEG", fixtures::MakeJpeg(picture.ToRgb())},
      {"anim.Gif", fixtures::MakeGif(picture)},
      {"scan.bmp", fixtures::MakeBmp(picture)},
      {"app.ico", fixtures::MakeIco({{.picture = picture, .bitCount = 24}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PictureTarget target(90, 90);
    PictureResult result = LoadPictureFile(folder.Write(c.name, c.bytes), target);
    ASSERT_TRUE(result.ok) << result.detail;
    EXPECT_EQ(target.Picture().Width(), 90);
    EXPECT_EQ(target.Picture().Height(), 90);
    EXPECT_FALSE(target.Jpeg().empty());
    // 64 x 48 into 90 x 90: drawn 90 x 67 at top 11.
    EXPECT_EQ(target.Picture().Pixel(45, 5), kWhite);
    // Row 15 is 4 rows into the drawn part, and 4 * 48 / 67 gives source row 2, well inside the
    // first 16 x 16 block. The allowance of 16 takes up the JPEG loss.
    EXPECT_LE(fixtures::Difference(target.Picture().Pixel(5, 15), picture.palette[0]), 16);
  }
}

TEST(LoadPictureFile, FailuresLeaveTheTargetWhite) {
  testsupport::TempFolder folder;
  struct Case {
    const char* name;
    std::string path;
    PictureFailure failure;
    std::string message;
  } cases[] = {
      {"missing file", folder / "gone.jpg", PictureFailure::kFileUnreadable,
       "Cannot open file \"" + (folder / "gone.jpg") + "\""},
      {"metafile", folder.Write("chart.wmf", "\xD7\xCD\xC6\x9A metafile"), PictureFailure::kDecode,
       kMsgThumbNotDecoded},
      {"zero size", folder.Write("empty.jpg", ""), PictureFailure::kDecode, kMsgThumbNotDecoded},
      {"corrupt GIF", folder.Write("bad.gif", "GIF89a\x10\0\x10\0\x80\0\0garbage"), PictureFailure::kDecode,
       kMsgThumbNotDecoded},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PictureTarget target(40, 30);
    target.SetPicture(fixtures::Blocks(40, 30, 1, 1, 1).ToRgb(), {1, 2, 3});  // a previous picture
    PictureResult result = LoadPictureFile(c.path, target);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.failure, c.failure);
    ASSERT_EQ(result.messages.size(), 1u);
    // Only the start is compared, so a message may carry more text after the expected part.
    EXPECT_EQ(result.messages[0].substr(0, c.message.size()), c.message);
    EXPECT_EQ(target.Picture().Width(), 40);
    EXPECT_TRUE(AllWhite(target.Picture()));
    EXPECT_TRUE(target.Jpeg().empty());
  }
}

TEST(LoadPictureFile, UnsupportedFileIsStoredWithAWhiteThumbnail) {
  testsupport::TempFolder folder;
  PictureTarget target(40, 30);
  PictureResult result = LoadPictureFile(folder.Write("photo.png", "\x89PNG\r\n\x1a\n..."), target);
  EXPECT_TRUE(result.ok);
  EXPECT_TRUE(AllWhite(target.Picture()));
  // Unlike a failed load, this counts as success and leaves a JPEG of the white bitmap to store.
  EXPECT_FALSE(target.Jpeg().empty());
}

TEST(ShowThumbnail, ShowsTheStoredJpegAndGivesTheType) {
  std::vector<uint8_t> jpeg;
  ASSERT_TRUE(EncodeJpeg(fixtures::Blocks(20, 10, 1, 1, 1).ToRgb(), jpeg));
  PictureTarget target(50, 50);
  EXPECT_EQ(ShowThumbnail(jpeg, ".jpg", target), ".jpg");
  EXPECT_EQ(target.Picture().Width(), 20);
  EXPECT_EQ(target.Jpeg(), jpeg);

  EXPECT_EQ(ShowThumbnail({}, ".jpg", target), "");
  // The target held the 20 pixel wide picture until now, so 50 proves that an empty thumbnail
  // brings back the target's own size.
  EXPECT_EQ(target.Picture().Width(), 50);
  EXPECT_TRUE(AllWhite(target.Picture()));

  // Forty bytes end before the JPEG's picture data, so decoding fails. The type is still returned
  // and only the bitmap turns white.
  const std::vector<uint8_t> damaged(jpeg.begin(), jpeg.begin() + 40);
  EXPECT_EQ(ShowThumbnail(damaged, ".GIF", target), ".GIF");
  EXPECT_TRUE(AllWhite(target.Picture()));
}

TEST(ClearPicture, ClearedTargetStillStoresAJpeg) {
  PictureTarget target(24, 16);
  ClearPicture(target);
  EXPECT_TRUE(AllWhite(target.Picture()));
  EXPECT_TRUE(target.Jpeg().empty());
  // Jpeg() is empty after clearing, so the stream has to be made from the white bitmap when it is
  // asked for.
  std::vector<uint8_t> stream = target.ThumbnailStream();
  DecodedPicture decoded;
  std::string error;
  ASSERT_TRUE(DecodeJpeg(stream.data(), stream.size(), decoded, error)) << error;
  EXPECT_EQ(decoded.size.width, 24);
}

}  // namespace
}  // namespace imaging
