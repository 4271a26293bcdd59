/*
 * Shows an image scaled to fit a label, or plain white for a null image, and turns a left
 * double-click into a request to the form for the viewer.
 */
#include "designer/InventoryPictureP.h"

#include <QMouseEvent>
#include <QPixmap>

#include "designer/InventoryFormHost.h"

namespace designer {

TInventoryPictureP::TInventoryPictureP(InventoryFormHost& owner, int elementMode, int height, int width, int left,
                                       int top, const QString& name)
    : QLabel(&owner.FormWidget()), InventoryElement(*this, owner, elementMode, name, 0) {
  setAlignment(Qt::AlignCenter);
  // Needed for FillWhite: a label otherwise paints no background of its own, and the white palette
  // colour would not show.
  setAutoFillBackground(true);
  // An image is not a windowed control: it takes no place in the form's tab sequence.
  FinishCreation(left, top, width, height, /*tabStop=*/false, /*windowed=*/false);
  FillWhite();
}

void TInventoryPictureP::ShowPicture(const QImage& picture) {
  if (picture.isNull()) {
    FillWhite();
    return;
  }
  // Fitted to the size at this moment; a later resize does not rescale it. A 400 by 300 picture in
  // a 100 by 100 display becomes 100 by 75, centred.
  setPixmap(QPixmap::fromImage(picture.scaled(size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void TInventoryPictureP::FillWhite() {
  clear();
  QPalette white = palette();
  white.setColor(QPalette::Window, Qt::white);
  setPalette(white);
}

void TInventoryPictureP::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    Owner().OpenPictureViewer();
    return;
  }
  QLabel::mouseDoubleClickEvent(event);
}

}  // namespace designer
