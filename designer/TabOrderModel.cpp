#include "designer/TabOrderModel.h"

#include <QWidget>
#include <algorithm>

namespace designer {

void TabOrderModel::Append(QWidget& child) {
  if (PositionOf(child) >= 0) return;
  children_.push_back(&child);
  QObject::connect(&child, &QObject::destroyed, &connections_, [this](QObject* gone) { Remove(gone); });
  ApplyToFocusChain();
}

void TabOrderModel::SetPosition(QWidget& child, int n) {
  const int current = PositionOf(child);
  if (current < 0) return;
  const int target = std::clamp(n, 0, Count() - 1);
  if (target == current) return;
  children_.erase(children_.begin() + current);
  children_.insert(children_.begin() + target, &child);
  ApplyToFocusChain();
}

int TabOrderModel::PositionOf(const QWidget& child) const {
  const auto found = std::find(children_.begin(), children_.end(), &child);
  return found == children_.end() ? -1 : static_cast<int>(found - children_.begin());
}

QWidget* TabOrderModel::At(int position) const {
  if (position < 0 || position >= Count()) return nullptr;
  return children_[static_cast<size_t>(position)];
}

void TabOrderModel::Remove(const QObject* child) {
  // Only the address is compared: the widget part of the object is already gone.
  const auto found = std::find_if(children_.begin(), children_.end(),
                                  [child](const QWidget* w) { return static_cast<const QObject*>(w) == child; });
  if (found != children_.end()) children_.erase(found);
}

void TabOrderModel::ApplyToFocusChain() const {
  // Qt keeps children that never take the focus (labels) out of tab ordering altogether, so the
  // chain is built over the others; they hold their numbers all the same.
  QWidget* previous = nullptr;
  for (QWidget* child : children_) {
    if (child->focusPolicy() == Qt::NoFocus) continue;
    if (previous != nullptr) QWidget::setTabOrder(previous, child);
    previous = child;
  }
}

}  // namespace designer
