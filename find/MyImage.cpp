/*
 * Keeps a tile's pixmap and record ID together: FillWhite resets both, ShowPicture changes only
 * the pixmap, and a double-click emits the current ID.
 */
#include "find/MyImage.h"

#include <QMouseEvent>
#include <QPixmap>

#include "imaging/QtPicture.h"

namespace find {

TMyImage::TMyImage(QWidget* parent, const QRect& place) : QLabel(parent) {
  setGeometry(place);
  setAlignment(Qt::AlignLeft | Qt::AlignTop);
  FillWhite();
}

void TMyImage::FillWhite() {
  recordID_ = 0;
  QPixmap white(size());
  white.fill(Qt::white);
  setPixmap(white);
}

// An empty picture leaves the tile as it is, so one whitened beforehand stays white.
void TMyImage::ShowPicture(const imaging::RgbImage& picture) {
  if (!picture.Empty()) setPixmap(QPixmap::fromImage(imaging::ToQImage(picture)));
}

void TMyImage::mouseDoubleClickEvent(QMouseEvent* event) {
  event->accept();
  emit DoubleClicked(recordID_);
}

}  // namespace find
