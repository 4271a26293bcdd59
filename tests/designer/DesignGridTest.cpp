/*
 * Checks the two steps that settle where an element lands: rounding to the 8-pixel grid and
 * holding the result inside the form.
 */
#include <gtest/gtest.h>

#include "designer/DesignGrid.h"

namespace designer {
namespace {

TEST(DesignGrid, SnapsToTheNearerLineAndAHalfWayPointGoesBack) {
  struct Case {
    QPoint press;
    QPoint snapped;
  } cases[] = {
      {{13, 21}, {16, 24}},  // remainders 5: up
      {{12, 20}, {8, 16}},   // remainders 4, exactly half-way: down
      {{0, 0}, {0, 0}},     {{8, 16}, {8, 16}}, {{3, 11}, {0, 8}}, {{7, 15}, {8, 16}}, {{994, 627}, {992, 624}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(DesignGrid::SnapToGrid(c.press), c.snapped) << c.press.x() << "," << c.press.y();
}

TEST(DesignGrid, ADropOutsideTheFormKeepsTheElementReachable) {
  const QSize client(400, 300);
  struct Case {
    QPoint drop;
    QPoint kept;
  } cases[] = {
      {{-16, -8}, {0, 0}},
      {{800, 600}, {392, 288}},
      {{392, 288}, {392, 288}},
      {{200, 96}, {200, 96}},
  };
  // The limit is the last grid point with at least 8 pixels left before the edge: 400 - 8 = 392,
  // and 300 - 8 = 292, which goes down to 288.
  for (const Case& c : cases)
    EXPECT_EQ(DesignGrid::KeepInside(c.drop, client), c.kept) << c.drop.x() << "," << c.drop.y();
}

}  // namespace
}  // namespace designer
