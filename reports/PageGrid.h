// The character grid of the print page: 12 columns and 6 lines to the inch, worked out from the
// printer's metrics, and the size a picture takes on it. All divisions are integer divisions.
#pragma once

namespace reports {

// What the printer reports, in printer pixels (dots).
struct PrinterMetrics {
  int dpiX = 0;
  int dpiY = 0;
  int printableWidth = 0;
  int printableHeight = 0;
  int physicalLeft = 0;  // the unprintable strip at the left edge of the sheet
};

// A picture's size on the page once it is prepared so many columns wide.
struct PicturePlacement {
  int width = 0;   // printer pixels
  int height = 0;  // printer pixels, rounded
  int lines = 0;   // height in lines, rounded to the nearest line
};

class PageGrid {
 public:
  static constexpr int kColumnsPerInch = 12;
  static constexpr int kLinesPerInch = 6;
  static constexpr int kDefaultLines = 66;

  // The grid before any printer was read: no columns, 66 lines.
  PageGrid() = default;
  explicit PageGrid(const PrinterMetrics& metrics);

  int ColumnWidth() const { return columnWidth_; }
  int LineHeight() const { return lineHeight_; }
  int Columns() const { return columns_; }
  int Lines() const { return lines_; }
  int LeftColumn() const { return leftColumn_; }

  // Scaled to widthColumns columns, keeping the aspect. A picture without pixels takes nothing.
  PicturePlacement PlacePicture(int pictureWidth, int pictureHeight, int widthColumns) const;

 private:
  int columnWidth_ = 1;
  int lineHeight_ = 1;
  int columns_ = 0;
  int lines_ = kDefaultLines;
  int leftColumn_ = 0;
};

}  // namespace reports
