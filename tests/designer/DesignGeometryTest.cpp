/*
 * Checks, on plain sizes and points with no window involved, the arithmetic that places a design's
 * two buttons and keeps the form on the screen.
 */
#include <gtest/gtest.h>

#include "designer/DesignGeometry.h"
#include "designer/FormGeometry.h"

namespace designer {
namespace {

TEST(DesignGeometry, SaveGoesToTheBottomRightAndCancelToItsLeft) {
  const QSize button(65, 25);
  const DesignGeometry::ButtonPlaces places = DesignGeometry::PlaceButtons({994, 628}, {994, 628}, button, button);
  EXPECT_EQ(places.save, QPoint(994 - 10 - 65, 628 - 8 - 50));
  EXPECT_EQ(places.cancel, QPoint(994 - 10 - 65 - 10 - 65, 628 - 8 - 50));
}

TEST(DesignGeometry, AWindowFrameNeverPushesAButtonOutOfTheClientArea) {
  // A tall title bar: the outer size is 40 pixels more than the client area.
  const QSize button(65, 25);
  const DesignGeometry::ButtonPlaces places = DesignGeometry::PlaceButtons({600, 440}, {600, 400}, button, button);
  // The outer height alone would give 440 - 58 = 382, and a button 25 high would end at 407, so it
  // is raised to 400 - 25 = 375.
  EXPECT_EQ(places.save, QPoint(525, 375));
  EXPECT_EQ(places.cancel, QPoint(450, 375));
}

TEST(DesignGeometry, TheCaptionReportsTheOuterSize) {
  EXPECT_EQ(DesignGeometry::Caption({994, 628}), "Design an Inventory    Current Width = 994   Height = 628");
}

TEST(FormGeometry, AResizedFormStaysBelowTheMainWindowAndOnTheScreen) {
  const QSize screen(1024, 768);
  struct Case {
    QRect outer;
    QRect kept;
  } cases[] = {
      {{1, 120, 600, 400}, {1, 120, 600, 400}},
      {{1, 40, 600, 400}, {1, 120, 600, 400}},
      {{-20, 200, 600, 400}, {0, 200, 600, 400}},
      {{1, 120, 1300, 900}, {1, 120, 1024, 648}},
  };
  // A top edge above 120 moves down to it, a negative left edge moves to 0, and a size too large
  // is cut to 1024 by 768 - 120 = 648.
  for (const Case& c : cases) EXPECT_EQ(FormGeometry::KeepOnScreen(c.outer, screen, 120), c.kept);
}

TEST(FormGeometry, ADesignFillsTheScreenBelowTheMainWindow) {
  // The 10 by 10 size passed in has no effect on the result: 1024 - 30 = 994 and 768 - 120 - 20 =
  // 628.
  EXPECT_EQ(FormGeometry::Place(1, {1024, 768}, 120, std::nullopt, {10, 10}), QRect(1, 120, 994, 628));
}

}  // namespace
}  // namespace designer
