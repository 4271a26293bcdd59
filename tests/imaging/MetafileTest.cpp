/*
 * Checks how WMF and EMF files are turned into a list of shapes, and how the recording device
 * behaves at its limits. Input comes from sample files on disk or from small WMFs that the Wmf
 * helper assembles word by word; ParseMetafile fills a MetafilePicture whose shapes are then
 * examined in drawing order. The last tests drive MetafileDevice directly, without a file.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "imaging/Metafile.h"
#include "imaging/MetafileDevice.h"
#include "imaging/PictureDecoder.h"
#include "tests/imaging/MetafileSamples.h"

namespace imaging {
namespace {

// Starts inside out, so the first point sets all four sides. A shape without points keeps these
// extremes and fails ExpectBox.
struct Box {
  double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
};

// Bounds the contour points alone; the pen's width is not added, so a thick line is measured along
// its centre.
Box BoxOf(const MetaShape& shape) {
  Box box;
  for (const auto& contour : shape.contours) {
    for (const MetaPoint& p : contour) {
      box.left = std::min(box.left, p.x), box.top = std::min(box.top, p.y);
      box.right = std::max(box.right, p.x), box.bottom = std::max(box.bottom, p.y);
    }
  }
  return box;
}

// Coordinates are in picture pixels, and each side may be off by up to 0.6.
void ExpectBox(const MetaShape& shape, double left, double top, double right, double bottom) {
  const Box box = BoxOf(shape);
  EXPECT_NEAR(box.left, left, 0.6);
  EXPECT_NEAR(box.top, top, 0.6);
  EXPECT_NEAR(box.right, right, 0.6);
  EXPECT_NEAR(box.bottom, bottom, 0.6);
}

TEST(Metafile, BothSamplesPlayIntoTheSameScene) {
  for (const char* name : {"sample.wmf", "sample.emf"}) {
    SCOPED_TRACE(name);
    const std::vector<uint8_t> bytes = fixtures::ReadSample(name);
    // ReadSample returns an empty vector when the file cannot be opened, so a missing data folder
    // stops the test here and not as a parse error.
    ASSERT_FALSE(bytes.empty());
    MetafilePicture picture;
    std::string error;
    ASSERT_TRUE(ParseMetafile(bytes.data(), bytes.size(), picture, error)) << error;
    EXPECT_EQ(picture.width, fixtures::kSceneWidth);
    EXPECT_EQ(picture.height, fixtures::kSceneHeight);
    const bool emf = std::string(name) == "sample.emf";
    // The EMF version of the scene has one more shape, the bitmap. The count is asserted because
    // the indexing below depends on it.
    ASSERT_EQ(picture.shapes.size(), emf ? 6u : 5u);

    const MetaShape& rectangle = picture.shapes[0];
    EXPECT_TRUE(rectangle.fill);
    EXPECT_FALSE(rectangle.stroke);  // the null pen
    EXPECT_EQ(rectangle.brush.colour, fixtures::kSceneRed);
    ExpectBox(rectangle, 8, 8, 88, 64);

    const MetaShape& ellipse = picture.shapes[1];
    EXPECT_TRUE(ellipse.fill && ellipse.stroke);
    EXPECT_EQ(ellipse.brush.colour, fixtures::kSceneBlue);
    EXPECT_NEAR(ellipse.pen.width, 1, 0.01);
    ExpectBox(ellipse, 104, 8, 184, 64);

    const MetaShape& line = picture.shapes[2];
    EXPECT_FALSE(line.fill);
    EXPECT_TRUE(line.stroke);
    EXPECT_EQ(line.pen.colour, fixtures::kSceneGreen);
    EXPECT_NEAR(line.pen.width, 6, 0.01);
    // The contour count is asserted before closed[0] is read. The line has to stay open, unlike
    // the triangle further down.
    ASSERT_EQ(line.contours.size(), 1u);
    EXPECT_FALSE(line.closed[0]);
    ExpectBox(line, 8, 96, 88, 136);

    const MetaShape& triangle = picture.shapes[3];
    EXPECT_TRUE(triangle.fill && triangle.stroke);
    EXPECT_EQ(triangle.brush.colour, fixtures::kSceneYellow);
    EXPECT_TRUE(triangle.closed[0]);
    ExpectBox(triangle, 120, 88, 184, 136);

    const MetaShape& text = picture.shapes[4];
    ASSERT_EQ(text.kind, MetaShape::Kind::kText);
    EXPECT_EQ(text.text, "Quillery");
    EXPECT_EQ(text.font.face, "Arial");
    EXPECT_NEAR(text.font.pixelHeight, 14, 0.01);
    EXPECT_NEAR(text.origin.x, 8, 0.01);
    EXPECT_NEAR(text.origin.y, 70, 0.01);
    EXPECT_EQ(text.base, MetaTextBase::kTop);
    EXPECT_FALSE(text.opaque);

    if (emf) {
      const MetaShape& bitmap = picture.shapes[5];
      ASSERT_EQ(bitmap.kind, MetaShape::Kind::kBitmap);
      // Two rows of different colours reveal the row order: red must be on top even if the file
      // stores its rows from the bottom up.
      ASSERT_EQ(bitmap.bitmap.Width(), 2);
      EXPECT_EQ(bitmap.bitmap.Pixel(0, 0), fixtures::kSceneRed);
      EXPECT_EQ(bitmap.bitmap.Pixel(0, 1), fixtures::kSceneBlue);
      // The corners show the stretching: the bitmap, two pixels wide, covers an area of 32 x 16
      // picture pixels.
      EXPECT_NEAR(bitmap.topLeft.x, 152, 0.01);
      EXPECT_NEAR(bitmap.topLeft.y, 68, 0.01);
      EXPECT_NEAR(bitmap.bottomRight.x, 184, 0.01);
      EXPECT_NEAR(bitmap.bottomRight.y, 84, 0.01);
    }
  }
}

// Tries each length from 0 up to one byte short of the whole file. A shortened file may still
// play, and then nothing more is asked; when it is refused there must be a message and no leftover
// shapes.
TEST(Metafile, EveryCutOfTheSamplesIsPlayedOrRefusedSafely) {
  for (const char* name : {"sample.wmf", "sample.emf"}) {
    const std::vector<uint8_t> bytes = fixtures::ReadSample(name);
    for (size_t size = 0; size < bytes.size(); ++size) {
      // A copy of exactly that many bytes, so a read past the end is a read past the allocation.
      std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size));
      MetafilePicture picture;
      std::string error;
      if (!ParseMetafile(cut.data(), cut.size(), picture, error)) {
        EXPECT_FALSE(error.empty());
        EXPECT_TRUE(picture.shapes.empty());
      }
    }
  }
}

// A WMF without the placeable header: the standard header, then the records given.
std::vector<uint8_t> Wmf(const std::vector<std::vector<int16_t>>& records) {
  // Nine words, 18 bytes: type, header length in words, version, file size, object count, largest
  // record and an unused word. The file size and largest record stay 0, and no end record is
  // appended after the given ones.
  std::vector<int16_t> words{1, 9, 0x300, 0, 0, 8, 0, 0, 0};
  for (const auto& record : records) {
    // Sizes count 16-bit words and include the two words of the size itself: {0x020C, 100, 100} is
    // 3 + 2 = 5.
    const uint32_t size = static_cast<uint32_t>(record.size() + 2);  // the function is in the record
    words.push_back(static_cast<int16_t>(size & 0xFFFF));
    words.push_back(static_cast<int16_t>(size >> 16));
    words.insert(words.end(), record.begin(), record.end());
  }
  std::vector<uint8_t> bytes(words.size() * 2);
  // Copies the words in host order, so the result is a valid WMF on little-endian machines.
  std::memcpy(bytes.data(), words.data(), bytes.size());
  return bytes;
}

TEST(Metafile, HostileFilesAreRefused) {
  // 300 saves with no restore between them. The window record put in front gives the picture a
  // size, so its absence cannot be the reason for the refusal.
  std::vector<std::vector<int16_t>> saves(300, std::vector<int16_t>{0x001E});
  saves.insert(saves.begin(), {0x020C, 100, 100});
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
  } cases[] = {
      {"empty", {}},
      {"not a metafile", {'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0, 0, 0}},
      {"no window to size it", Wmf({{0x041B, 10, 10, 0, 0}})},
      {"a polygon counting more points than its record holds", Wmf({{0x020C, 100, 100}, {0x0324, 30000, 1, 2}})},
      {"a record of no size",
       [] {
         // 18 bytes of header and 10 of the window record put this at the second record's size
         // field. A size of zero would never move the reader forward.
         auto bytes = Wmf({{0x020C, 100, 100}, {0x0418, 1, 1, 1, 1}});
         std::memset(bytes.data() + 18 + 10, 0, 4);
         return bytes;
       }()},
      {"a record passing the end",
       [] {
         auto bytes = Wmf({{0x020C, 100, 100}, {0x0418, 1, 1, 1, 1}});
         // The low byte of the same field turns 7 words into 255, far beyond the end of the data.
         bytes[18 + 10] = 0xFF;
         return bytes;
       }()},
      {"states saved too deep", Wmf(saves)},
      {"an EMF header cut short", {1, 0, 0, 0, 88, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MetafilePicture picture;
    std::string error;
    EXPECT_FALSE(ParseMetafile(c.bytes.data(), c.bytes.size(), picture, error));
    EXPECT_FALSE(error.empty());
  }
}

// WMF records store their arguments in reverse: height before width, and bottom, right, top, left
// for a rectangle. The 2:1 window must fit the side limit with its proportions kept, and the
// rectangle must shrink with it, still covering the right half.
TEST(Metafile, AHugeFrameIsDrawnScaledDownAndStillWhole) {
  // A window of 30000 x 15000 units with a rectangle over its right half.
  const std::vector<uint8_t> bytes = Wmf({{0x020C, 15000, 30000}, {0x041B, 15000, 30000, 0, 15000}});
  MetafilePicture picture;
  std::string error;
  ASSERT_TRUE(ParseMetafile(bytes.data(), bytes.size(), picture, error)) << error;
  EXPECT_EQ(picture.width, kMaxMetafileSide);
  EXPECT_EQ(picture.height, kMaxMetafileSide / 2);
  ASSERT_EQ(picture.shapes.size(), 1u);
  ExpectBox(picture.shapes[0], kMaxMetafileSide / 2, 0, kMaxMetafileSide, kMaxMetafileSide / 2);
}

TEST(Metafile, ObjectsTakeTheLowestFreeSlotAndUnknownRecordsArePassedOver) {
  // Brush 0 red, brush 1 blue; deleting 0 and creating green puts green in slot 0.
  auto brush = [](int16_t r, int16_t g, int16_t b) {
    // The colour takes two words, red with green in the high byte, then blue. Green 255 makes the
    // word negative as int16_t, but the cast keeps its bits.
    return std::vector<int16_t>{0x02FC, 0, static_cast<int16_t>(r | g << 8), b, 0};
  };
  // 0x01F0 deletes slot 0 and 0x012D selects slot 0 before the rectangle is drawn. If the new
  // brush went to slot 2 instead, the selection would not find green. The 0x0626 record in between
  // must change nothing.
  const std::vector<uint8_t> bytes = Wmf({{0x020C, 100, 100},
                                          brush(255, 0, 0),
                                          brush(0, 0, 255),
                                          {0x01F0, 0},
                                          brush(0, 255, 0),
                                          {0x0626, 1, 2, 3, 4},
                                          {0x012D, 0},
                                          {0x041B, 50, 50, 0, 0}});
  MetafilePicture picture;
  std::string error;
  ASSERT_TRUE(ParseMetafile(bytes.data(), bytes.size(), picture, error)) << error;
  ASSERT_EQ(picture.shapes.size(), 1u);
  EXPECT_EQ(picture.shapes[0].brush.colour, (Rgb{0, 255, 0}));
}

TEST(MetafileDevice, StopsAtItsPointBound) {
  MetafilePicture picture;
  MetafileDevice device(picture, 100);
  // At four corners each, 100 points leave room for 25 rectangles. The loop offers 30, so the
  // device must give up on the way, and the check of Ok ends the loop then.
  for (int i = 0; i < 30 && device.Ok(); ++i) device.Rectangle(0, 0, 10, 10);
  EXPECT_FALSE(device.Ok());
  EXPECT_LE(picture.shapes.size(), 25u);
}

TEST(MetafileDevice, NonFiniteTransformsAreIgnored) {
  MetafilePicture picture;
  MetafileDevice device(picture, 1000);
  // Had this matrix been taken, the next rectangle would have NaN coordinates; as it is ignored,
  // that rectangle is recorded normally.
  device.SetWorldTransform({std::nan(""), 0, 0, 1, 0, 0});
  device.Rectangle(0, 0, 10, 10);
  // Each scale is finite, so it is taken, but points it maps overflow: that shape is left out.
  device.ModifyWorldTransform({1e308, 0, 0, 1e308, 0, 0}, 2);
  device.Rectangle(0, 0, 10, 10);
  // Leaving out a shape is not a failure: the device stays usable, and the single shape is the
  // rectangle drawn before the huge scale.
  EXPECT_TRUE(device.Ok());
  ASSERT_EQ(picture.shapes.size(), 1u);
  for (const MetaPoint& p : picture.shapes[0].contours[0]) {
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
  }
}

}  // namespace
}  // namespace imaging
