/*
 * Paints a placeholder box for a picture and keeps its tab position in step with a picture menu.
 * AttachMenu links the two; from then on a new position goes to both, and reading it asks the
 * menu.
 */
#include "designer/InventoryPicture.h"

#include <QPainter>

#include "designer/InventoryFormHost.h"
#include "designer/InventoryMenu.h"

namespace designer {

TInventoryPicture::TInventoryPicture(InventoryFormHost& owner, int elementMode, int height, int width, int left,
                                     int top, const QString& name)
    : QWidget(&owner.FormWidget()), InventoryElement(*this, owner, elementMode, name, 0) {
  FinishCreation(left, top, width, height, /*tabStop=*/false);
}

TInventoryMenu* TInventoryPicture::PictureMenu() const { return pictureMenu_.data(); }

// The link does not own the menu: the QPointer turns null when the menu is deleted, and the tab
// methods then use the picture's own position.
void TInventoryPicture::AttachMenu(TInventoryMenu* menu) { pictureMenu_ = menu; }

void TInventoryPicture::SetElementTabOrder(int n) {
  InventoryElement::SetElementTabOrder(n);
  if (pictureMenu_) pictureMenu_->SetElementTabOrder(n);
}

int TInventoryPicture::TabOrder() const {
  return pictureMenu_ ? pictureMenu_->TabOrder() : InventoryElement::TabOrder();
}

void TInventoryPicture::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  painter.setPen(QColor(160, 160, 160));
  // A one-pixel outline reaches one pixel past the rectangle's width and height, so without the
  // adjustment the right and bottom edges would be clipped.
  painter.drawRect(rect().adjusted(0, 0, -1, -1));
  painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("Picture"));
}

}  // namespace designer
