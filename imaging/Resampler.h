// Stretch-drawing one picture into a rectangle of another with good quality: when shrinking, each
// target pixel is the area average of the source pixels it covers (partly covered pixels count by
// the covered fraction), so there are no nearest-pixel jaggies; when enlarging, bilinear
// interpolation. The rectangle may reach beyond the target; what lies outside is cut off.
#pragma once

#include "imaging/RgbImage.h"

namespace imaging {

struct DrawRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
};

// Draws the whole of source into rect of target. Nothing is drawn for an empty source or rect.
void DrawStretched(const RgbImage& source, RgbImage& target, const DrawRect& rect);

}  // namespace imaging
