/*
 * Checks the two bridges to Qt: copying an RgbImage into a QImage without shifting a pixel, and
 * showing a result's messages through the message service.
 */
#include <gtest/gtest.h>

#include "imaging/QtPicture.h"
#include "platform/ScriptedMessageService.h"
#include "tests/imaging/ImageFixtures.h"

namespace imaging {
namespace {

TEST(QtPicture, ImageKeepsEveryPixel) {
  // Thirteen pixels of three bytes make 39 bytes, which is no multiple of the four bytes a QImage
  // row is aligned to.
  fixtures::IndexedPicture picture = fixtures::Blocks(13, 7, 3, 2, 6);  // odd width: no padding slips
  QImage image = ToQImage(picture.ToRgb());
  ASSERT_EQ(image.width(), 13);
  ASSERT_EQ(image.height(), 7);
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 13; ++x) {
      const Rgb c = picture.palette[picture.At(x, y)];
      ASSERT_EQ(image.pixel(x, y), qRgb(c.r, c.g, c.b)) << x << "," << y;
    }
  EXPECT_TRUE(ToQImage(RgbImage()).isNull());
}

TEST(QtPicture, MessagesAreShownInOrder) {
  // Has to exist before the messages are shown, because it records them instead of opening
  // dialogs.
  platform::ScopedScriptedMessages scripted;
  PictureResult result = PictureResult::Failed(PictureFailure::kInvalidSize, kMsgInvalidThumbWidth);
  result.messages.push_back(kMsgInvalidThumbHeight);
  EXPECT_FALSE(ShowPictureMessages(result));
  EXPECT_EQ(scripted->MessagesShown(), (std::vector<QString>{kMsgInvalidThumbWidth, kMsgInvalidThumbHeight}));
}

}  // namespace
}  // namespace imaging
