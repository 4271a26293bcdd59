// How a whole picture goes on one page: as large as the printable area allows, aspect kept,
// centred, and drawn in horizontal bands so the person sees progress and can stop between them.
#pragma once

#include <QRect>
#include <QString>
#include <vector>

namespace reports {

// The rectangle, in printable-area pixels, a width x height picture is drawn into; empty when
// either has no pixels.
QRect FitCentred(int pictureWidth, int pictureHeight, int areaWidth, int areaHeight);

struct PictureBand {
  QRect source;  // rows of the picture
  QRect target;  // where they land on the page; bands meet without gaps or overlaps
};

// The picture cut into at most `bands` bands of whole rows drawn into target.
std::vector<PictureBand> PlanBands(int pictureWidth, int pictureHeight, const QRect& target, int bands);

// The abort window's caption after `done` of `total` parts: "Printing  - N%".
QString ProgressCaption(int done, int total);

}  // namespace reports
