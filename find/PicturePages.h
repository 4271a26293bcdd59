// The arithmetic of the found-pictures window, kept apart from it so it can be checked on its own:
// the tile size class for a screen, how many tiles a page holds, where each tile and button goes,
// and which rows of the found set a page change shows.
#pragma once

#include <QRect>
#include <QSize>
#include <cstdint>

namespace find {

inline constexpr int kTilesPerRow = 9;

// Tile size and rows per page, fixed by the screen's height when the window is made.
struct TileClass {
  int width = 0;
  int height = 0;
  int rows = 0;
  friend bool operator==(const TileClass&, const TileClass&) = default;
};
TileClass TileClassFor(int screenHeight);

// Where tile `slot` of a page goes.
QRect TileRect(const TileClass& tiles, int slot);

// The window's buttons, each by its width (all of one height); Delete All only in Delete mode.
struct PictureButtons {
  int close = 0;
  int next = 0;
  int previous = 0;
  int deleteAll = 0;
  int height = 0;
  bool showDeleteAll = false;
};
struct PictureWindowLayout {
  QSize client;
  QRect close, next, previous, deleteAll;
};

// The rows shown by a page: `first` (from 0) and how many.
struct PageRows {
  int64_t first = 0;
  int count = 0;
};

struct PageButtons {
  bool next = false;
  bool previous = false;
  friend bool operator==(const PageButtons&, const PageButtons&) = default;
};

// One found set of N rows paged through in tiles. The position is the number of rows before the
// next page: a page change works out where to start from it, as the window has always done, so
// "Next" past the last page shows the last full page once more.
class PicturePages {
 public:
  PicturePages(int64_t rowCount, const TileClass& tiles);

  int64_t RowCount() const { return rows_; }
  int RowsPerPage() const { return rowsPerPage_; }
  int PerPage() const { return perPage_; }
  int64_t PageCount() const { return pageCount_; }
  int64_t PageNumber() const { return page_; }
  int64_t Position() const { return position_; }

  PictureWindowLayout Layout(const PictureButtons& buttons) const;

  // The first page; then a page change. Each gives the rows to draw and leaves the position after them.
  PageRows FirstPage();
  PageRows NextPage();
  PageRows PreviousPage();
  PageButtons Buttons() const;

 private:
  PageRows DrawFromPosition();

  TileClass tiles_;
  int64_t rows_ = 0;
  int rowsPerPage_ = 0;
  int perPage_ = 0;
  int64_t pageCount_ = 0;
  int64_t page_ = 0;
  int64_t position_ = 0;
  bool firstPage_ = true;
};

}  // namespace find
