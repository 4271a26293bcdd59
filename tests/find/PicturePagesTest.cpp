// The found-pictures window's arithmetic, without a window: tile classes, page geometry, the rows
// each page change shows and the buttons it leaves.
#include <gtest/gtest.h>

#include "find/PicturePages.h"

namespace find {
namespace {

// The limits 768, 600 and 480 belong to the smaller class: 769 still gets 124 x 92 tiles, 768 gets
// 110 x 82. The third number is the most rows a page may have.
TEST(TileClass, FollowsTheScreenHeight) {
  const struct {
    int screenHeight;
    TileClass tiles;
  } cases[] = {{1080, {124, 92, 6}}, {769, {124, 92, 6}}, {768, {110, 82, 6}}, {601, {110, 82, 6}},
               {600, {86, 64, 6}},   {481, {86, 64, 6}},  {480, {68, 50, 5}},  {200, {68, 50, 5}}};
  for (const auto& c : cases) EXPECT_EQ(TileClassFor(c.screenHeight), c.tiles) << c.screenHeight;
}

// The first tile starts at (2, 2) and the pitch is the tile size plus 4, here 90 x 68. Index 10 is
// column 1 of row 1: x = 2 + 90 = 92, y = 2 + 68 = 70.
TEST(TileRect, NineToARowFourPixelsApart) {
  const TileClass tiles{86, 64, 6};
  EXPECT_EQ(TileRect(tiles, 0), QRect(2, 2, 86, 64));
  EXPECT_EQ(TileRect(tiles, 8), QRect(2 + 8 * 90, 2, 86, 64));
  EXPECT_EQ(TileRect(tiles, 10), QRect(92, 70, 86, 64));
}

// One page change with what it must show: the first row counted from 0, the number of rows, and
// whether Next and then Previous are enabled.
struct Step {
  enum Kind { kFirst, kNext, kPrevious } kind;
  int64_t first;
  int count;
  PageButtons buttons;
};

// One PicturePages object goes through the whole list, because each page depends on the position
// the step before left behind. The order of the steps therefore matters.
void Walk(int64_t rows, const std::vector<Step>& steps) {
  PicturePages pages(rows, {124, 92, 6});
  for (size_t i = 0; i < steps.size(); ++i) {
    const Step& step = steps[i];
    const PageRows shown = step.kind == Step::kFirst  ? pages.FirstPage()
                           : step.kind == Step::kNext ? pages.NextPage()
                                                      : pages.PreviousPage();
    EXPECT_EQ(shown.first, step.first) << rows << " rows, step " << i;
    EXPECT_EQ(shown.count, step.count) << rows << " rows, step " << i;
    EXPECT_EQ(pages.Buttons(), step.buttons) << rows << " rows, step " << i;
  }
}

TEST(PicturePages, TwentyRowsFitOnePageOfThreeRows) {
  PicturePages pages(20, {124, 92, 6});
  // 20 rows at nine to a row need three rows of tiles, and PerPage() drops from 54 to the 20 that
  // exist.
  EXPECT_EQ(pages.RowsPerPage(), 3);
  EXPECT_EQ(pages.PerPage(), 20);
  EXPECT_EQ(pages.PageCount(), 1);
  Walk(20, {{Step::kFirst, 0, 20, {false, false}}});
}

TEST(PicturePages, SixtyRowsPageBy54AndNextPastTheEndShowsTheLastFullPage) {
  PicturePages pages(60, {124, 92, 6});
  EXPECT_EQ(pages.PerPage(), 54);
  EXPECT_EQ(pages.PageCount(), 2);
  // Rows are counted from 0: rows 55 to 60 are 54..59, rows 7 to 60 are 6..59.
  Walk(60, {{Step::kFirst, 0, 54, {true, false}},
            {Step::kNext, 54, 6, {true, true}},
            {Step::kNext, 6, 54, {false, true}},
            // Back from the extra page: the position would fall before the first row.
            {Step::kPrevious, 0, 54, {true, true}},
            {Step::kPrevious, 0, 54, {true, false}},
            {Step::kNext, 54, 6, {true, true}}});
}

// After rows 108 to 161 the position is 162, so Previous goes to 162 - 2 * 54 = 54. The last Next
// starts at position 200 with nothing left and shows the last full page from 200 - 54 = 146.
TEST(PicturePages, PreviousStepsBackTwoPagesFromThePositionAfterTheShownOne) {
  Walk(200, {{Step::kFirst, 0, 54, {true, false}},
             {Step::kNext, 54, 54, {true, true}},
             {Step::kNext, 108, 54, {true, true}},
             {Step::kPrevious, 54, 54, {true, true}},
             {Step::kNext, 108, 54, {true, true}},
             {Step::kNext, 162, 38, {true, true}},
             {Step::kNext, 146, 54, {false, true}}});
}

// Zero rows must not produce a page: the first page has a count of 0 and both buttons stay off.
TEST(PicturePages, AnEmptyFoundSetHasNoPagesAndNothingToDraw) {
  PicturePages pages(0, {124, 92, 6});
  EXPECT_EQ(pages.PageCount(), 0);
  EXPECT_EQ(pages.FirstPage().count, 0);
  EXPECT_EQ(pages.Buttons(), (PageButtons{false, false}));
}

TEST(PicturePagesLayout, TilesSetTheWidthUnlessTheButtonsNeedMore) {
  // In order: the widths of Close, Next, Previous and Delete All, the common height, and whether
  // Delete All is shown.
  const PictureButtons buttons{75, 75, 80, 90, 25, false};
  const PictureWindowLayout full = PicturePages(60, {86, 64, 6}).Layout(buttons);
  // The width is 9 * (86 + 6) = 828. The buttons are laid out from the right edge: 8 pixels of
  // margin, 4 between Close, Next and Previous, and 8 before Delete All, which gets a rectangle
  // even while it is not shown.
  EXPECT_EQ(full.client, QSize(9 * 86 + 54, 6 * 68 + 4 + 25));
  EXPECT_EQ(full.close, QRect(828 - 8 - 75, 412, 75, 25));
  EXPECT_EQ(full.next, QRect(745 - 4 - 75, 412, 75, 25));
  EXPECT_EQ(full.previous, QRect(666 - 4 - 80, 412, 80, 25));
  EXPECT_EQ(full.deleteAll, QRect(582 - 8 - 90, 412, 90, 25));

  // Five tiles in one row: 5 * 92 = 460 wide, the buttons under the one row.
  EXPECT_EQ(PicturePages(5, {86, 64, 6}).Layout(buttons).client, QSize(460, 68 + 4 + 25));
  // Two tiles leave less room than the buttons take.
  EXPECT_EQ(PicturePages(2, {86, 64, 6}).Layout(buttons).client.width(), 75 + 75 + 80 + 25);
  // Two tiles take 2 * 92 = 184 pixels, less than the 255 of three buttons. Showing Delete All
  // raises that minimum by its own width to 345.
  PictureButtons withDeleteAll = buttons;
  withDeleteAll.showDeleteAll = true;
  EXPECT_EQ(PicturePages(2, {86, 64, 6}).Layout(withDeleteAll).client.width(), 75 + 75 + 80 + 25 + 90);
}

}  // namespace
}  // namespace find
