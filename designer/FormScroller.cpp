/*
 * Shows a layout larger than its room by shifting the form's child widgets under two scroll bars.
 * Fit lays out bars, strip and pinned buttons; from then on a bar's value change leads to
 * ScrollTo, which moves the elements and records the offset. Focus changes and wheel events only
 * drive the bars, so bar values and offset stay in step. Reset undoes it all, and Fit calls it
 * first to start from the designed positions.
 */
#include "designer/FormScroller.h"

#include <QApplication>
#include <QScrollBar>
#include <QStyle>
#include <QWheelEvent>
#include <algorithm>

namespace designer {

namespace {

constexpr int kStripMargin = 8;
constexpr int kButtonGap = 10;

// How far to scroll so the span [begin, end) shows in [0, viewport): just past its far end, but
// its start stays in view when it is larger than the viewport.
int RevealShift(int begin, int end, int viewport) {
  // With a viewport of 320, a span 300 to 380 shifts by 60; a span 200 to 600 would need 280,
  // which hides its start, so it shifts by 200. A negative start gives a negative shift, scrolling
  // back.
  int shift = std::max(0, end - viewport);
  if (begin - shift < 0) shift = begin;
  return shift;
}

}  // namespace

FormScroller::FormScroller(QWidget& form)
    : form_(form),
      vertical_(new QScrollBar(Qt::Vertical, &form)),
      horizontal_(new QScrollBar(Qt::Horizontal, &form)),
      strip_(new QWidget(&form)) {
  vertical_->setObjectName("formVerticalScroll");
  horizontal_->setObjectName("formHorizontalScroll");
  strip_->setObjectName("formButtonStrip");
  strip_->setAutoFillBackground(true);
  for (QWidget* own : {static_cast<QWidget*>(vertical_), static_cast<QWidget*>(horizontal_), strip_}) {
    own->hide();
    // Tabbing goes through the elements, not the bars.
    own->setFocusPolicy(Qt::NoFocus);
  }
  // Each bar changes its own coordinate and carries the other over from the current offset.
  connect(vertical_, &QScrollBar::valueChanged, this, [this](int y) { ScrollTo({offset_.x(), y}); });
  connect(horizontal_, &QScrollBar::valueChanged, this, [this](int x) { ScrollTo({x, offset_.y()}); });
  // This signal covers the whole application, so FocusChanged must sort out widgets outside this
  // form.
  connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { FocusChanged(now); });
  form.installEventFilter(this);
}

FormScroller::~FormScroller() = default;

bool FormScroller::IsOwn(const QWidget* widget) const {
  // Bars, strip and pinned buttons are children of the form like the elements; without this test
  // they would scroll away with them.
  if (widget == vertical_ || widget == horizontal_ || widget == strip_) return true;
  return std::any_of(pinned_.begin(), pinned_.end(), [widget](const Pin& pin) { return pin.widget == widget; });
}

QSize FormScroller::Fit(QSize extent, QSize room, const std::vector<QWidget*>& pinned) {
  // Must come first: the button positions saved below have to be the designed ones, not those of
  // an earlier fit.
  Reset();
  if (extent.width() <= room.width() && extent.height() <= room.height()) return extent;
  scrolling_ = true;
  const int bar = form_.style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  const int strip = pinned.empty() ? 0 : kStripHeight;
  bool needV = false;
  bool needH = false;
  // A bar along one edge takes room from the other direction; two rounds settle it.
  for (int round = 0; round < 2; ++round) {
    // Take a 900 by 450 layout, a room of 800 by 500, a strip of 40 and bars of 16. The first
    // round finds 450 within 460 but 900 over 800; the second, with the lower bar counted, finds
    // 450 over 444 and adds the vertical bar.
    needV = extent.height() > room.height() - strip - (needH ? bar : 0);
    needH = extent.width() > room.width() - (needV ? bar : 0);
  }
  const QSize client(std::min(room.width(), extent.width() + (needV ? bar : 0)),
                     std::min(room.height(), extent.height() + strip + (needH ? bar : 0)));
  // What is left for the elements once bars and strip are taken off; the scroll ranges and
  // FocusChanged both measure against it.
  viewport_ = {client.width() - (needV ? bar : 0), client.height() - strip - (needH ? bar : 0)};

  vertical_->setVisible(needV);
  vertical_->setGeometry(viewport_.width(), 0, bar, viewport_.height());
  vertical_->setRange(0, std::max(0, extent.height() - viewport_.height()));
  vertical_->setPageStep(viewport_.height());
  vertical_->setSingleStep(20);
  horizontal_->setVisible(needH);
  horizontal_->setGeometry(0, viewport_.height(), viewport_.width(), bar);
  horizontal_->setRange(0, std::max(0, extent.width() - viewport_.width()));
  horizontal_->setPageStep(viewport_.width());
  horizontal_->setSingleStep(20);

  if (strip > 0) {
    strip_->setGeometry(0, client.height() - strip, client.width(), strip);
    strip_->show();
    // Raised before the buttons, which must lie on top of it.
    strip_->raise();
  }
  // Right-aligned in the strip, in the order they stand in the layout.
  std::vector<QWidget*> ordered(pinned.begin(), pinned.end());
  // Null entries go before the sort, which reads each button's x.
  std::erase(ordered, nullptr);
  std::sort(ordered.begin(), ordered.end(), [](QWidget* a, QWidget* b) { return a->x() < b->x(); });
  int right = client.width() - kStripMargin;
  for (auto it = ordered.rbegin(); it != ordered.rend(); ++it) {
    QWidget* button = *it;
    // The home position is saved before the move below, as Reset has no other record of it.
    pinned_.push_back({button, button->pos()});
    right -= button->width();
    button->move(right, client.height() - strip + (strip - button->height()) / 2);
    button->raise();
    right -= kButtonGap;
  }
  vertical_->raise();
  horizontal_->raise();
  return client;
}

void FormScroller::Reset() {
  // Setting the bars to zero scrolls the elements back through valueChanged. This must happen
  // while the pins are still listed, or ScrollTo would shift the buttons too.
  vertical_->setValue(0);
  horizontal_->setValue(0);
  ScrollTo({0, 0});
  // A button destroyed in the meantime has left a null pointer and is passed over.
  for (const Pin& pin : pinned_)
    if (pin.widget) pin.widget->move(pin.home);
  pinned_.clear();
  vertical_->hide();
  horizontal_->hide();
  strip_->hide();
  scrolling_ = false;
}

void FormScroller::ScrollTo(QPoint offset) {
  // Old minus new: going from 0 to 50 down gives -50, which moves the elements up. Moves are
  // relative, so the offset must change only together with the positions.
  const QPoint delta = offset_ - offset;
  if (delta.isNull()) return;
  offset_ = offset;
  for (QObject* child : form_.children()) {
    auto* widget = qobject_cast<QWidget*>(child);
    // A child that is a window of its own is placed in screen coordinates and must not move with
    // the layout.
    if (widget == nullptr || widget->isWindow() || IsOwn(widget)) continue;
    widget->move(widget->pos() + delta);
  }
}

QWidget* FormScroller::ElementHolding(QWidget* widget) const {
  while (widget != nullptr && widget->parentWidget() != &form_) widget = widget->parentWidget();
  // Null when the climb ends without meeting the form, as for a widget elsewhere or the form
  // itself.
  return widget;
}

void FormScroller::FocusChanged(QWidget* now) {
  if (!scrolling_) return;
  QWidget* element = ElementHolding(now);
  if (element == nullptr || IsOwn(element)) return;
  const QRect shown = element->geometry();
  // QRect::right() is the last pixel inside, hence the + 1 for an exclusive end. Scrolling
  // sideways leaves the vertical coordinates alone, so the rectangle read above still serves the
  // next line.
  horizontal_->setValue(horizontal_->value() + RevealShift(shown.left(), shown.right() + 1, viewport_.width()));
  vertical_->setValue(vertical_->value() + RevealShift(shown.top(), shown.bottom() + 1, viewport_.height()));
}

bool FormScroller::eventFilter(QObject* watched, QEvent* event) {
  if (scrolling_ && watched == &form_ && event->type() == QEvent::Wheel) {
    auto* wheel = static_cast<QWheelEvent*>(event);
    // Shift, or the lack of a vertical bar, sends the wheel to the horizontal one.
    QScrollBar* bar = vertical_->isVisible() && !(wheel->modifiers() & Qt::ShiftModifier) ? vertical_ : horizontal_;
    QApplication::sendEvent(bar, event);
    return true;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace designer
