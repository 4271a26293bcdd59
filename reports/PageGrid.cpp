#include "reports/PageGrid.h"

#include <algorithm>
#include <cmath>

namespace reports {

PageGrid::PageGrid(const PrinterMetrics& metrics) {
  // A printer below 12 dots per inch does not exist; the floor of one dot keeps a broken driver's
  // answer from dividing by zero.
  columnWidth_ = std::max(1, metrics.dpiX / kColumnsPerInch);
  lineHeight_ = std::max(1, metrics.dpiY / kLinesPerInch);
  columns_ = std::max(0, metrics.printableWidth / columnWidth_);
  lines_ = std::max(0, metrics.printableHeight / lineHeight_);
  leftColumn_ = std::max(0, metrics.physicalLeft / columnWidth_);
}

PicturePlacement PageGrid::PlacePicture(int pictureWidth, int pictureHeight, int widthColumns) const {
  PicturePlacement placement;
  if (pictureWidth <= 0 || pictureHeight <= 0 || widthColumns <= 0) return placement;
  placement.width = widthColumns * columnWidth_;
  const double scale = static_cast<double>(placement.width) / pictureWidth;
  const double height = pictureHeight * scale;
  placement.height = static_cast<int>(std::lround(height));
  placement.lines = static_cast<int>(std::lround(height / lineHeight_));
  return placement;
}

}  // namespace reports
