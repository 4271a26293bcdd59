/*
 * Works out tile sizes, places and page changes from numbers alone. The constructor fixes the page
 * size, FirstPage starts the paging, and NextPage and PreviousPage set position_ before
 * DrawFromPosition clamps it and moves it past the rows shown.
 */
#include "find/PicturePages.h"

#include <algorithm>

namespace find {

TileClass TileClassFor(int screenHeight) {
  if (screenHeight > 768) return {124, 92, 6};
  if (screenHeight > 600) return {110, 82, 6};
  if (screenHeight > 480) return {86, 64, 6};
  return {68, 50, 5};
}

// Slots run left to right, then down. With 124 x 92 tiles slot 10 is column 1, row 1, at x 130, y
// 98.
QRect TileRect(const TileClass& tiles, int slot) {
  return {2 + (slot % kTilesPerRow) * (tiles.width + 4), 2 + (slot / kTilesPerRow) * (tiles.height + 4), tiles.width,
          tiles.height};
}

PicturePages::PicturePages(int64_t rowCount, const TileClass& tiles)
    : tiles_(tiles), rows_(std::max<int64_t>(rowCount, 0)) {
  // A set that fits one page shrinks the page to it: 20 rows need three rows of tiles, and
  // perPage_ drops from 27 to 20. With 100 rows and six rows of tiles a page holds 54 and there
  // are two pages.
  rowsPerPage_ = tiles.rows;
  if (int64_t{kTilesPerRow} * rowsPerPage_ >= rows_)
    rowsPerPage_ = static_cast<int>((rows_ + kTilesPerRow - 1) / kTilesPerRow);
  perPage_ = kTilesPerRow * rowsPerPage_;
  if (rows_ < perPage_) perPage_ = static_cast<int>(rows_);
  pageCount_ = perPage_ > 0 ? (rows_ + perPage_ - 1) / perPage_ : 0;
}

PictureWindowLayout PicturePages::Layout(const PictureButtons& buttons) const {
  int width = rows_ < kTilesPerRow ? static_cast<int>(rows_) * (tiles_.width + 6) : kTilesPerRow * tiles_.width + 54;
  // The window is never narrower than its buttons need, however few tiles it shows.
  int least = buttons.close + buttons.next + buttons.previous + 25;
  if (buttons.showDeleteAll) least += buttons.deleteAll;
  width = std::max(width, least);
  const int top = rowsPerPage_ * (tiles_.height + 4) + 4;
  PictureWindowLayout layout;
  layout.client = {width, top + buttons.height};
  layout.close = {width - 8 - buttons.close, top, buttons.close, buttons.height};
  layout.next = {layout.close.left() - 4 - buttons.next, top, buttons.next, buttons.height};
  layout.previous = {layout.next.left() - 4 - buttons.previous, top, buttons.previous, buttons.height};
  layout.deleteAll = {layout.previous.left() - 8 - buttons.deleteAll, top, buttons.deleteAll, buttons.height};
  return layout;
}

PageRows PicturePages::DrawFromPosition() {
  // A Previous from the extra last page can reach before the first row; nothing is skipped then.
  position_ = std::max<int64_t>(position_, 0);
  const PageRows shown{position_, static_cast<int>(std::clamp<int64_t>(rows_ - position_, 0, perPage_))};
  position_ += shown.count;
  return shown;
}

PageRows PicturePages::FirstPage() {
  page_ = 0;
  position_ = 0;
  firstPage_ = true;
  return DrawFromPosition();
}

PageRows PicturePages::NextPage() {
  firstPage_ = false;
  ++page_;
  // With 100 rows and 54 to a page, the second page shows rows 54 to 99; another Next starts at
  // 100 - 54 = 46 and shows 46 to 99.
  if (page_ >= pageCount_) position_ = rows_ - perPage_;
  return DrawFromPosition();
}

PageRows PicturePages::PreviousPage() {
  firstPage_ = false;
  --page_;
  // position_ stands after the page shown, so two page lengths come off: after a third full page
  // of 54 it is 162, and 162 - 108 = 54 starts the second.
  position_ = page_ > 0 ? position_ - 2 * int64_t{perPage_} : 0;
  return DrawFromPosition();
}

PageButtons PicturePages::Buttons() const {
  if (firstPage_) return {perPage_ < rows_, false};
  // page_ gets this far only by a Next past the last page. Of two pages, the second (page_ 1)
  // therefore still offers Next.
  if (page_ >= pageCount_) return {false, true};
  if (page_ > 0) return {true, true};
  return {true, false};
}

}  // namespace find
