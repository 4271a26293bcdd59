/*
 * Checks DrawStretched in three situations: rectangles that reach outside the target, enlarging
 * and shrinking. The sources are tiny, so the expected values can be worked out by hand.
 */
#include <gtest/gtest.h>

#include "imaging/Resampler.h"
#include "tests/imaging/ImageFixtures.h"

namespace imaging {
namespace {

TEST(Resampler, RectanglesReachingPastTheTargetAreCut) {
  RgbImage source = fixtures::Blocks(30, 20, 3, 2, 6).ToRgb();
  const DrawRect rects[] = {{-50, -40, 200, 150}, {10, 10, 500, 3}, {-100, 0, 90, 10}, {0, 0, 1, 1}, {39, 29, 1, 1}};
  for (const DrawRect& rect : rects) {
    RgbImage target;
    target.Allocate(40, 30);
    DrawStretched(source, target, rect);  // the sanitizer build catches any write outside
    // Only {-100, 0, 90, 10} gets here: its right edge is at -10, so nothing may be drawn and the
    // target stays white.
    if (rect.left + rect.width <= 0) {
      EXPECT_EQ(target.Pixel(0, 0), kWhite);
    }
  }
}

TEST(Resampler, EnlargingBlendsNeighbours) {
  RgbImage source;
  source.Allocate(2, 1);
  source.SetPixel(0, 0, {0, 0, 0});
  source.SetPixel(1, 0, {200, 200, 200});
  RgbImage target;
  target.Allocate(8, 1);
  DrawStretched(source, target, {0, 0, 8, 1});
  EXPECT_EQ(target.Pixel(0, 0), (Rgb{0, 0, 0}));
  EXPECT_EQ(target.Pixel(7, 0), (Rgb{200, 200, 200}));
  // The middle is a ramp, not a hard step.
  EXPECT_GT(target.Pixel(3, 0).r, 40);
  // Blending linearly between pixel centres puts pixel 3 at (3.5 / 4) - 0.5 = 0.375 of the way,
  // about 75, and pixel 4 at 0.625, about 125. The wide limits only rule out a hard step.
  EXPECT_LT(target.Pixel(3, 0).r, 160);
  EXPECT_LT(target.Pixel(3, 0).r, target.Pixel(4, 0).r);
}

TEST(Resampler, FractionalCoverageWeighsPartPixels) {
  // 3 source pixels into 2: the middle one is split half and half.
  RgbImage source;
  source.Allocate(3, 1);
  source.SetPixel(0, 0, {0, 0, 0});
  source.SetPixel(1, 0, {90, 90, 90});
  source.SetPixel(2, 0, {180, 180, 180});
  RgbImage target;
  target.Allocate(2, 1);
  DrawStretched(source, target, {0, 0, 2, 1});
  EXPECT_EQ(target.Pixel(0, 0).r, 30);   // (0 * 1 + 90 * 0.5) / 1.5
  EXPECT_EQ(target.Pixel(1, 0).r, 150);  // (90 * 0.5 + 180 * 1) / 1.5
}

}  // namespace
}  // namespace imaging
