#include <gtest/gtest.h>

#include <QLineEdit>
#include <QWidget>
#include <memory>
#include <vector>

#include "designer/TabOrderModel.h"

namespace designer {
namespace {

// Five entry fields A..E on a window, appended in that order.
class TabOrderModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (char name = 'A'; name <= 'E'; ++name) {
      fields_.push_back(std::make_unique<QLineEdit>(&window_));
      fields_.back()->setObjectName(QString(QChar(name)));
      model_.Append(*fields_.back());
    }
  }
  QLineEdit& Field(char name) { return *fields_[static_cast<size_t>(name - 'A')]; }
  QString Order() const {
    QString order;
    for (int i = 0; i < model_.Count(); ++i) order += model_.At(i)->objectName();
    return order;
  }
  // The model's widgets in the order Qt's focus chain visits them from the first one.
  QString FocusChainOrder() const {
    QString order;
    QWidget* w = model_.At(0);
    for (int step = 0; w != nullptr && step < 100; ++step, w = w->nextInFocusChain()) {
      if (model_.PositionOf(*w) >= 0 && !order.contains(w->objectName())) order += w->objectName();
    }
    return order;
  }

  QWidget window_;
  TabOrderModel model_;
  std::vector<std::unique_ptr<QLineEdit>> fields_;
};

TEST_F(TabOrderModelTest, NewChildrenTakeTheNextPosition) {
  EXPECT_EQ(Order(), "ABCDE");
  EXPECT_EQ(model_.PositionOf(Field('D')), 3);
  model_.Append(Field('B'));  // already present: keeps its place
  EXPECT_EQ(Order(), "ABCDE");
}

TEST_F(TabOrderModelTest, GivingAPositionMovesTheChildAndRenumbersTheOthers) {
  struct Case {
    char child;
    int position;
    const char* expected;
  };
  const Case cases[] = {
      {'E', 0, "EABCD"},   // to the front: everyone else moves one on
      {'A', 4, "BCDEA"},   // to the end: everyone else moves one back
      {'B', 3, "ACDBE"},   // forward in the middle
      {'D', 1, "ADBCE"},   // backward in the middle
      {'C', 2, "ABCDE"},   // its own position: nothing moves
      {'B', 99, "ACDEB"},  // past the end: clamped to the last position
      {'D', -3, "DABCE"},  // below zero: clamped to the first
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.child) + " -> " + std::to_string(c.position));
    fields_.clear();
    SetUp();
    model_.SetPosition(Field(c.child), c.position);
    EXPECT_EQ(Order(), c.expected);
    EXPECT_EQ(FocusChainOrder(), c.expected);
  }
}

TEST_F(TabOrderModelTest, ADestroyedChildLeavesNoGap) {
  fields_[1].reset();  // B
  EXPECT_EQ(Order(), "ACDE");
  EXPECT_EQ(model_.PositionOf(Field('C')), 1);
  QLineEdit late(&window_);
  late.setObjectName("F");
  model_.Append(late);
  EXPECT_EQ(model_.PositionOf(late), 4);
}

TEST_F(TabOrderModelTest, AChildOutsideTheSequenceIsLeftAlone) {
  QLineEdit stranger(&window_);
  model_.SetPosition(stranger, 0);
  EXPECT_EQ(model_.PositionOf(stranger), -1);
  EXPECT_EQ(Order(), "ABCDE");
  EXPECT_EQ(model_.At(5), nullptr);
}

}  // namespace
}  // namespace designer
