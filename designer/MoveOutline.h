// The outline that follows the mouse while an element kind is placed or an element is dragged.
//
// It is a see-through layer over the whole form, above every element and deaf to the mouse, that
// draws one rectangle. Moving the rectangle repaints the old and the new place, so nothing of an
// earlier outline is ever left behind, whatever is under it.
#pragma once

#include <QRect>
#include <QWidget>

namespace designer {

class MoveOutline : public QWidget {
 public:
  explicit MoveOutline(QWidget& form);

  // Shows the outline at the rectangle (form coordinates), above everything on the form.
  void ShowAt(const QRect& outline);
  void Remove();
  bool Showing() const { return !isHidden(); }
  const QRect& Outline() const { return outline_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QRect outline_;
};

}  // namespace designer
