/*
 * Checks the arithmetic for printing one picture over a whole area. FitCentred gives the target
 * rectangle, PlanBands splits picture and target into matching horizontal strips, and
 * ProgressCaption words the progress. No picture is drawn; the tests work on sizes and rectangles
 * alone.
 */
#include <gtest/gtest.h>

#include "reports/WholePicturePlan.h"

namespace reports {
namespace {

// For 400 x 300 the full width of 4800 gives a height of 3600, and (6000 - 3600) / 2 = 1200 is the
// top. A picture with no width gives an empty rectangle.
TEST(WholePicturePlan, PicturesFillTheAreaOneWayAndAreCentredTheOther) {
  struct Case {
    int pictureWidth, pictureHeight, areaWidth, areaHeight;
    QRect expected;
  } cases[] = {
      {400, 300, 4800, 6000, QRect(0, 1200, 4800, 3600)},  // wide: full width, centred down
      {300, 400, 4800, 3000, QRect(1275, 0, 2250, 3000)},  // tall: full height, centred across
      {10, 10, 4800, 6000, QRect(0, 600, 4800, 4800)},     // small pictures grow
      {8000, 1, 4800, 6000, QRect(0, 2999, 4800, 1)},      // never thinner than a dot
      {0, 300, 4800, 6000, QRect()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.pictureWidth << "x" << c.pictureHeight);
    EXPECT_EQ(FitCentred(c.pictureWidth, c.pictureHeight, c.areaWidth, c.areaHeight), c.expected);
  }
}

TEST(WholePicturePlan, BandsCoverThePictureAndTheTargetWithoutGaps) {
  const QRect target(100, 200, 3000, 2000);
  for (int rows : {1, 7, 300, 4001}) {
    SCOPED_TRACE(rows);
    const std::vector<PictureBand> bands = PlanBands(400, rows, target, 20);
    // There is never more than one band per picture row: 7 rows make 7 bands, 300 rows make 20.
    ASSERT_EQ(static_cast<int>(bands.size()), std::min(rows, 20));
    int nextRow = 0, nextTop = target.top();
    for (const PictureBand& band : bands) {
      EXPECT_EQ(band.source.top(), nextRow);
      EXPECT_EQ(band.target.top(), nextTop);
      EXPECT_GT(band.source.height(), 0);
      EXPECT_EQ(band.source.width(), 400);
      EXPECT_EQ(band.target.left(), 100);
      EXPECT_EQ(band.target.width(), 3000);
      // QRect::bottom() is the last row inside the rectangle, hence the + 1 to reach the next
      // band's first row.
      nextRow = band.source.bottom() + 1;
      nextTop = band.target.top() + band.target.height();
    }
    EXPECT_EQ(nextRow, rows);
    EXPECT_EQ(nextTop, target.top() + target.height());
  }
}

TEST(WholePicturePlan, TheCaptionShowsTheRoundedPercentage) {
  EXPECT_EQ(ProgressCaption(1, 3), QStringLiteral("Printing  - 33%"));
  EXPECT_EQ(ProgressCaption(2, 3), QStringLiteral("Printing  - 67%"));
  EXPECT_EQ(ProgressCaption(20, 20), QStringLiteral("Printing  - 100%"));
}

}  // namespace
}  // namespace reports
