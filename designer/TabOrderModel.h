// The tab sequence of the inventory form's windowed children, kept as an explicit ordered list.
//
// The definition table stores each element's position, so the numbers must follow the rule the
// form's users rely on:
//   1. the children hold the distinct positions 0, 1, 2, ... with no gaps;
//   2. a new child takes the next position (the end of the sequence);
//   3. giving a child position n removes it from the sequence and inserts it at n, clamped to
//      0 .. count - 1, so the children between move one place on or back;
//   4. a destroyed child leaves the sequence and those after it move one place back.
// After every change the order is applied to Qt's focus chain, so Tab walks the same sequence
// (skipping the children that never take the focus, such as labels). A child's focus policy is
// set before it is appended.
#pragma once

#include <QObject>
#include <vector>

class QWidget;

namespace designer {

class TabOrderModel {
 public:
  TabOrderModel() = default;
  TabOrderModel(const TabOrderModel&) = delete;
  TabOrderModel& operator=(const TabOrderModel&) = delete;

  // Adds a child at the next position; a child already present keeps its place.
  void Append(QWidget& child);
  // Moves a child to position n (rule 3). A child not in the sequence is left alone.
  void SetPosition(QWidget& child, int n);
  // The child's position, or -1 when it is not in the sequence.
  int PositionOf(const QWidget& child) const;
  int Count() const { return static_cast<int>(children_.size()); }
  QWidget* At(int position) const;

 private:
  void Remove(const QObject* child);
  void ApplyToFocusChain() const;

  std::vector<QWidget*> children_;
  // Owns the destroyed() connections so they end with the model.
  QObject connections_;
};

}  // namespace designer
