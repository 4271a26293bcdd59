// A record form whose layout is larger than the room on the screen: bars along its right and
// bottom edges move the elements, while Save and Cancel wait in a strip along the bottom, so a
// person can always reach them.
#pragma once

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <vector>

class QScrollBar;
class QWidget;

namespace designer {

class FormScroller : public QObject {
 public:
  static constexpr int kStripHeight = 40;

  explicit FormScroller(QWidget& form);
  ~FormScroller() override;

  // The client size for a layout of that extent in the room available: the extent when it fits,
  // otherwise no more than the room, with scroll bars and the pinned buttons in the strip.
  QSize Fit(QSize extent, QSize room, const std::vector<QWidget*>& pinned);
  // The layout as designed again: no offset, the pinned buttons back in place, no bars.
  void Reset();
  bool Scrolling() const { return scrolling_; }
  QPoint Offset() const { return offset_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Pin {
    QPointer<QWidget> widget;
    QPoint home;
  };
  void ScrollTo(QPoint offset);
  // Brings a focused element into view, so tabbing never leads into the hidden part.
  void FocusChanged(QWidget* now);
  bool IsOwn(const QWidget* widget) const;
  // The form's direct child that holds the widget, or null.
  QWidget* ElementHolding(QWidget* widget) const;

  QWidget& form_;
  QScrollBar* vertical_;
  QScrollBar* horizontal_;
  QWidget* strip_;
  std::vector<Pin> pinned_;
  QSize viewport_;
  QPoint offset_;
  bool scrolling_ = false;
};

}  // namespace designer
