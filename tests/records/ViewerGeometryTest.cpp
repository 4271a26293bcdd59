/*
 * Checks the arithmetic that sizes and places the picture viewer, using plain numbers and no
 * window. A size code and the screen give the window size, the layout puts the picture and buttons
 * inside it, and the last step moves or shrinks the window so that it fits the room together with
 * its frame.
 */
#include <gtest/gtest.h>

#include "records/ViewerGeometry.h"

namespace records {
namespace {

// Half is 0.7 of each side, cut to whole pixels: 1024 gives 716 and 768 gives 537. Quarter halves
// each side, which leaves a quarter of the area. A code that is none of the three gives 640 x 480
// whatever the screen.
TEST(ViewerGeometry, WindowSizeForEachSizeCodeAndScreen) {
  const struct {
    int screenW, screenH, code;
    ViewerSize size;
  } cases[] = {
      {1024, 768, ViewerGeometry::kFull, {1024, 768}},
      {1024, 768, ViewerGeometry::kHalf, {716, 537}},
      {1024, 768, ViewerGeometry::kQuarter, {512, 384}},
      // Twice as wide as high: taken as a 4:3 screen of its height.
      {2560, 1024, ViewerGeometry::kFull, {1365, 1024}},
      {2560, 1024, ViewerGeometry::kQuarter, {682, 512}},
      // Exactly twice as wide keeps its width.
      {2048, 1024, ViewerGeometry::kFull, {2048, 1024}},
      // A portrait screen: 4:3 of its width.
      {768, 1024, ViewerGeometry::kFull, {768, 576}},
      {1024, 768, 12, {640, 480}},
      {1024, 768, 0, {640, 480}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ViewerGeometry::WindowSize(c.screenW, c.screenH, c.code), c.size)
        << c.screenW << "x" << c.screenH << " code " << c.code;
}

// Close starts at 512 - 75 - 9 = 428, and each button further left is 82 less: its width of 75
// plus a gap of 7.
TEST(ViewerGeometry, ButtonsRunRightToLeftUnderThePicture) {
  const ViewerLayout layout = ViewerGeometry::Layout(512, 384, 75, 25);
  EXPECT_EQ(layout.picture, (ViewerRect{0, 0, 496, 344}));
  EXPECT_EQ(layout.buttonTop, 351);
  EXPECT_EQ(layout.closeLeft, 428);
  EXPECT_EQ(layout.quarterLeft, 346);
  EXPECT_EQ(layout.halfLeft, 264);
  EXPECT_EQ(layout.fullLeft, 182);
  EXPECT_EQ(layout.exportLeft, 100);
  EXPECT_EQ(layout.printLeft, 18);
  // The area the picture finally takes: 5 in, 1 down, 10 narrower, ending 6 above the buttons.
  EXPECT_EQ(ViewerGeometry::PictureArea(512, layout.buttonTop), (ViewerRect{5, 1, 502, 345}));
}

// Six buttons of 75, five gaps of 7, 9 on the right and 7 on the left make 501. One pixel less
// pushes Print into the left margin.
TEST(ViewerGeometry, TheNarrowestWindowKeepsPrintInside) {
  const int width = ViewerGeometry::MinimumWidth(75);
  EXPECT_EQ(width, 501);
  EXPECT_EQ(ViewerGeometry::Layout(width, 300, 75, 25).printLeft, 7);
  EXPECT_LT(ViewerGeometry::Layout(width - 1, 300, 75, 25).printLeft, 7);
  // The quarter size of a 1024 x 768 screen needs no widening.
  EXPECT_GE(ViewerGeometry::WindowSize(1024, 768, ViewerGeometry::kQuarter).width, width);
}

// The top is the sum of the last two arguments, 1 + 120 = 121, except at full size, which keeps
// the first of them.
TEST(ViewerGeometry, OpensBelowTheMainWindowExceptAtFullSize) {
  EXPECT_EQ(ViewerGeometry::WindowTop(ViewerGeometry::kQuarter, 1, 120), 121);
  EXPECT_EQ(ViewerGeometry::WindowTop(ViewerGeometry::kHalf, 1, 150), 151);
  EXPECT_EQ(ViewerGeometry::WindowTop(ViewerGeometry::kFull, 1, 120), 1);
}

// Sizes exclude the frame, so a full window shrinks to 1024 - 8 by 768 - 32. A window that would
// fit but sits too low keeps its size and moves up: 600 - 537 - 32 = 31.
TEST(ViewerGeometry, FitsWithItsFrameIntoTheRoomTheScreenLeaves) {
  const ViewerSize frame{8, 32};
  const struct {
    const char* name;
    ViewerSize size;
    int top;
    ViewerRect room;
    ViewerRect fitted;
  } cases[] = {
      {"quarter fits as it is", {512, 384}, 121, {0, 0, 1024, 768}, {1, 121, 512, 384}},
      {"full loses its frame's room", {1024, 768}, 1, {0, 0, 1024, 768}, {0, 0, 1016, 736}},
      {"a panel at the top", {1024, 768}, 1, {0, 28, 1024, 740}, {0, 28, 1016, 708}},
      {"half moves up rather than run past the bottom", {716, 537}, 151, {0, 0, 1024, 600}, {1, 31, 716, 537}},
      {"a screen to the right", {512, 384}, 121, {1920, 0, 1024, 768}, {1920, 121, 512, 384}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ViewerGeometry::FitIntoRoom(c.size, 1, c.top, c.room, frame), c.fitted) << c.name;
  }
}

}  // namespace
}  // namespace records
