#include <gtest/gtest.h>

#include "reports/PageGrid.h"

namespace reports {
namespace {

TEST(PageGrid, CellsFollowTheResolutionAndThePrintableArea) {
  struct Case {
    PrinterMetrics metrics;
    int columnWidth, lineHeight, columns, lines, left;
  } cases[] = {
      {{600, 600, 4800, 6300, 150}, 50, 100, 96, 63, 3},
      // Columns and lines are whole cells: what does not fill one is not counted.
      {{600, 600, 4849, 6399, 199}, 50, 100, 96, 63, 3},
      {{300, 300, 2400, 3150, 0}, 25, 50, 96, 63, 0},
      {{1200, 600, 9600, 6300, 240}, 100, 100, 96, 63, 2},
      // A broken driver answer never divides by zero.
      {{0, 0, 4800, 6300, 10}, 1, 1, 4800, 6300, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.metrics.dpiX);
    PageGrid grid(c.metrics);
    EXPECT_EQ(grid.ColumnWidth(), c.columnWidth);
    EXPECT_EQ(grid.LineHeight(), c.lineHeight);
    EXPECT_EQ(grid.Columns(), c.columns);
    EXPECT_EQ(grid.Lines(), c.lines);
    EXPECT_EQ(grid.LeftColumn(), c.left);
  }
}

TEST(PageGrid, HasSixtySixLinesBeforeAPrinterIsRead) {
  EXPECT_EQ(PageGrid().Lines(), 66);
  EXPECT_EQ(PageGrid().Columns(), 0);
}

TEST(PageGrid, PicturesAreScaledToTheirColumnsAndRoundedToLines) {
  const PageGrid grid({600, 600, 4800, 6300, 0});
  struct Case {
    int width, height, columns;
    PicturePlacement expected;
  } cases[] = {
      {160, 120, 18, {900, 675, 7}},                               // 6.75 lines round up
      {174, 116, 18, {900, 600, 6}},                               // a record form thumbnail: exactly six lines
      {200, 130, 18, {900, 585, 6}},                               // 5.85 lines
      {100, 10, 18, {900, 90, 1}},   {900, 40, 18, {900, 40, 0}},  // less than half a line rounds to none
      {0, 120, 18, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height);
    const PicturePlacement placed = grid.PlacePicture(c.width, c.height, c.columns);
    EXPECT_EQ(placed.width, c.expected.width);
    EXPECT_EQ(placed.height, c.expected.height);
    EXPECT_EQ(placed.lines, c.expected.lines);
  }
}

}  // namespace
}  // namespace reports
