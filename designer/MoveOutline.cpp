#include "designer/MoveOutline.h"

#include <QPainter>

namespace designer {

MoveOutline::MoveOutline(QWidget& form) : QWidget(&form) {
  setObjectName("moveOutline");
  setAttribute(Qt::WA_TransparentForMouseEvents);
  setFocusPolicy(Qt::NoFocus);
  hide();
}

void MoveOutline::ShowAt(const QRect& outline) {
  const QRect previous = Showing() ? outline_ : QRect();
  outline_ = outline;
  if (!Showing()) {
    setGeometry(parentWidget()->rect());
    show();
  }
  // Elements made since the last outline would otherwise lie above it.
  raise();
  update(previous.adjusted(-1, -1, 1, 1));
  update(outline_.adjusted(-1, -1, 1, 1));
}

void MoveOutline::Remove() {
  if (!Showing()) return;
  hide();
  outline_ = QRect();
}

void MoveOutline::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setPen(QPen(Qt::black, 1));
  painter.setBrush(Qt::NoBrush);
  // The outline covers exactly its rectangle, right and bottom edges included.
  painter.drawRect(outline_.adjusted(0, 0, -1, -1));
}

}  // namespace designer
