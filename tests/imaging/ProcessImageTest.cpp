/*
 * Checks the conversion of picture bytes or files into a bitmap at the picture's own size and into
 * the header and pixel bytes of a device-independent picture. One ProcessImage keeps its bitmap
 * between conversions, so a kind that is not decoded succeeds or fails depending on what was
 * converted before it. Loading through the constructor leaves its outcome in LoadResult(), where
 * the order of the messages matters.
 */
#include <gtest/gtest.h>

#include "imaging/ProcessImage.h"
#include "tests/imaging/ImageFixtures.h"
#include "tests/support/TempFolder.h"

namespace imaging {
namespace {

TEST(ProcessImage, ConvertsEachKindAtItsOwnSize) {
  fixtures::IndexedPicture picture = fixtures::Blocks(33, 17, 3, 1, 4);
  struct Case {
    const char* extension;
    std::string bytes;
    // Largest channel difference allowed: 0 for the kinds that must come back exactly, 16 for
    // JPEG.
    int tolerance;
  } cases[] = {
      {".BMP", fixtures::MakeBmp(picture), 0},
      {".GIF", fixtures::MakeGif(picture), 0},
      {".ICO", fixtures::MakeIco({{.picture = picture, .bitCount = 24}}), 0},
      {".JPG", fixtures::MakeJpeg(picture.ToRgb()), 16},
      {".JPEG", fixtures::MakeJpeg(picture.ToRgb()), 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.extension);
    ProcessImage image;
    PictureResult result = image.ConvertToBitmap(fixtures::Bytes(c.bytes), c.extension);
    ASSERT_TRUE(result.ok) << result.detail;
    if (c.tolerance == 0) {
      EXPECT_EQ(fixtures::MaxDifference(image.Bitmap(), picture.ToRgb()), 0);
    } else {  // lossy: a block's middle
      // Three blocks across 33 pixels are 11 wide and 17 high, so 5, 8 is the centre of the first,
      // farthest from the edges where JPEG blurs colours together.
      EXPECT_LE(fixtures::Difference(image.Bitmap().Pixel(5, 8), picture.palette[0]), c.tolerance);
    }
    EXPECT_EQ(image.DevicePicture().width, 33);
    EXPECT_EQ(image.DevicePicture().height, 17);
  }
}

TEST(ProcessImage, DevicePictureIsBottomUpBgrWithPaddedRows) {
  fixtures::IndexedPicture picture = fixtures::Blocks(3, 2, 1, 2, 2);  // top row palette 0, bottom 1
  ProcessImage image;
  ASSERT_TRUE(image.ConvertToBitmap(fixtures::Bytes(fixtures::MakeBmp(picture)), ".BMP").ok);
  const DeviceIndependentPicture& dip = image.DevicePicture();
  ASSERT_EQ(dip.header.size(), 40u);
  // Byte 14 is the low byte of the bit count in a 40-byte BITMAPINFOHEADER.
  EXPECT_EQ(dip.header[14], 24);
  ASSERT_EQ(dip.pixels.size(), 24u);  // two rows of 9 bytes padded to 12
  const Rgb bottom = picture.palette[1], top = picture.palette[0];
  // Rows run from the bottom up and pixels are stored blue, green, red, so byte 0 is the bottom
  // row's first blue and byte 2 its red. The top row starts at byte 12, after 9 bytes of pixels
  // and 3 of padding.
  EXPECT_EQ(dip.pixels[0], bottom.b);
  EXPECT_EQ(dip.pixels[2], bottom.r);
  EXPECT_EQ(dip.pixels[12], top.b);
  EXPECT_EQ(dip.pixels[14], top.r);
}

TEST(ProcessImage, TiffAndUnknownKindsKeepTheBitmap) {
  ProcessImage image;
  ASSERT_TRUE(image.ConvertToBitmap(fixtures::Bytes(fixtures::MakeBmp(fixtures::Blocks(8, 8, 1, 1, 1))), ".BMP").ok);
  // These extensions are not decoded, so the call succeeds by keeping the 8 x 8 bitmap from the
  // BMP; that conversion has to come first.
  for (const char* extension : {".TIF", ".TIFF", ".PNG"}) {
    EXPECT_TRUE(image.ConvertToBitmap(fixtures::Bytes("II*\0 not decoded"), extension).ok) << extension;
    EXPECT_EQ(image.Bitmap().Width(), 8);
  }
  // With nothing decoded yet there is no device-independent picture to make.
  ProcessImage empty;
  PictureResult result = empty.ConvertToBitmap(fixtures::Bytes("II*\0"), ".TIF");
  EXPECT_FALSE(result.ok);
  EXPECT_EQ(result.messages, std::vector<std::string>{kMsgBitmapLoadError});
}

TEST(ProcessImage, LoadingFromFilesGivesTheMessagesInOrder) {
  testsupport::TempFolder folder;
  const std::string good = folder.Write("photo.jpg", fixtures::MakeJpeg(fixtures::Blocks(20, 10, 1, 1, 1).ToRgb()));
  const std::string corrupt = folder.Write("photo.gif", "GIF89a broken");
  const std::string metafile = folder.Write("chart.WMF", "\xD7\xCD\xC6\x9A");

  ProcessImage loaded(good);
  EXPECT_TRUE(loaded.LoadResult().ok);
  EXPECT_EQ(loaded.Bitmap().Width(), 20);
  EXPECT_EQ(loaded.FileName(), good);

  // The messages run from the inner step to the outer one: a file that opens but cannot be
  // converted gives the conversion message first, a missing file only the loading message.
  struct Case {
    std::string path;
    std::vector<std::string> messages;
  } cases[] = {
      {folder / "missing.jpg", {kMsgErrorLoadingImageFile}},
      {corrupt, {kMsgErrorConvertingImageFile, kMsgErrorLoadingImageFile}},
      {metafile, {kMsgErrorConvertingImageFile, kMsgErrorLoadingImageFile}},
  };
  for (const Case& c : cases) {
    ProcessImage failed(c.path);
    EXPECT_FALSE(failed.LoadResult().ok) << c.path;
    EXPECT_EQ(failed.LoadResult().messages, c.messages) << c.path;
  }
  ProcessImage reused;
  // Called directly, LoadImageFile gives no message for a missing file; the loading message in the
  // cases above comes with the constructor.
  EXPECT_TRUE(reused.LoadImageFile(folder / "missing.jpg").messages.empty());
}

}  // namespace
}  // namespace imaging
