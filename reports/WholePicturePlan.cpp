/*
 * FitCentred gives the rectangle on the page, and PlanBands cuts that rectangle and the picture's
 * rows in step. Products are taken in 64 bits because two pixel counts multiplied can pass the
 * range of int.
 */
#include "reports/WholePicturePlan.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace reports {

QRect FitCentred(int pictureWidth, int pictureHeight, int areaWidth, int areaHeight) {
  if (pictureWidth <= 0 || pictureHeight <= 0 || areaWidth <= 0 || areaHeight <= 0) return {};
  int64_t width = areaWidth;
  // The full width is tried first. A 400 x 300 picture in 1000 x 600 would be 750 high, so the
  // height becomes 600, the width 800 and the left margin 100.
  int64_t height = int64_t{pictureHeight} * areaWidth / pictureWidth;
  if (height > areaHeight) {
    height = areaHeight;
    width = int64_t{pictureWidth} * areaHeight / pictureHeight;
  }
  // A very long, thin picture can round down to nothing; one pixel is kept.
  width = std::max<int64_t>(width, 1);
  height = std::max<int64_t>(height, 1);
  return QRect(static_cast<int>((areaWidth - width) / 2), static_cast<int>((areaHeight - height) / 2),
               static_cast<int>(width), static_cast<int>(height));
}

std::vector<PictureBand> PlanBands(int pictureWidth, int pictureHeight, const QRect& target, int bands) {
  std::vector<PictureBand> plan;
  if (pictureWidth <= 0 || pictureHeight <= 0 || target.isEmpty()) return plan;
  // No more bands than rows, so each band has at least one row.
  bands = std::clamp(bands, 1, pictureHeight);
  for (int band = 0; band < bands; ++band) {
    // A band ends where the same formula starts the next: 10 rows in 3 bands give 0-3, 3-6 and
    // 6-10.
    const int firstRow = static_cast<int>(int64_t{pictureHeight} * band / bands);
    const int endRow = static_cast<int>(int64_t{pictureHeight} * (band + 1) / bands);
    const int top = target.top() + static_cast<int>(int64_t{target.height()} * firstRow / pictureHeight);
    const int bottom = target.top() + static_cast<int>(int64_t{target.height()} * endRow / pictureHeight);
    plan.push_back(
        {QRect(0, firstRow, pictureWidth, endRow - firstRow), QRect(target.left(), top, target.width(), bottom - top)});
  }
  return plan;
}

QString ProgressCaption(int done, int total) {
  // Two of three parts give 67; a total of zero counts as finished.
  const long percent = total > 0 ? std::lround(100.0 * done / total) : 100;
  return QStringLiteral("Printing  - %1%").arg(percent);
}

}  // namespace reports
