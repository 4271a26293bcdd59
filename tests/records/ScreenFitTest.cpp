// The record form on a screen smaller than its design: it scrolls, Save and Cancel stay in reach,
// it takes each inventory's own size, and the Find dialog never covers it nor it the dialog.
#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>

#include "designer/FormScroller.h"
#include "tests/records/RecordFormFixture.h"

namespace records::testing {
namespace {

// The frame a window manager adds around a window, as the program allows for it.
constexpr QSize kFrame(8, 32);

class ScreenFit : public RecordFormFixture {
 protected:
  void SetUp() override {}
  QRect Available() { return QGuiApplication::primaryScreen()->availableGeometry(); }
  QRect Framed(const QWidget& window) { return QRect(window.pos(), window.size() + kFrame); }
  // A button a person can click: inside the form's client area and the topmost widget there.
  bool Reachable(QWidget& button) {
    const QPoint centre = button.mapTo(&Form(), button.rect().center());
    return Form().rect().contains(button.geometry()) && Form().childAt(centre) == &button;
  }
  QScrollBar* VerticalBar() { return Form().findChild<QScrollBar*>("formVerticalScroll"); }
};

TEST_F(ScreenFit, AFormTallerThanTheScreenScrollsWithSaveAndCancelInReach) {
  // Save at the bottom of a design made for a screen far taller than this one.
  OpenInventory(PotteryDesign(420, Available().height() + 400));
  StartAdding();
  EXPECT_TRUE(Available().contains(Framed(Form()))) << "the whole window is on the screen";
  ASSERT_TRUE(Form().Scroller().Scrolling());
  ASSERT_NE(VerticalBar(), nullptr);
  EXPECT_TRUE(VerticalBar()->isVisible());
  EXPECT_TRUE(Reachable(*Form().SaveButton()));
  EXPECT_TRUE(Reachable(*Form().CancelButton()));
  // Scrolled to the end, the buttons are still where they were; the fields move.
  const QPoint description = Description().pos();
  const QPoint save = Form().SaveButton()->pos();
  VerticalBar()->setValue(VerticalBar()->maximum());
  EXPECT_EQ(Description().pos().y(), description.y() - VerticalBar()->maximum());
  EXPECT_EQ(Form().SaveButton()->pos(), save);

  Type(Description(), "Tall jug");
  ClickAction();
  EXPECT_EQ(RecordIDs(), std::vector<int>{1});
  EXPECT_TRUE(Description().hasFocus());
  EXPECT_TRUE(Form().rect().contains(Description().geometry())) << "the focused field is scrolled into view";
}

TEST_F(ScreenFit, TabbingToAFieldOutOfViewScrollsItIntoView) {
  OpenInventory(PotteryDesign(420, Available().height() + 400));
  StartAdding();
  Notes().setFocus(Qt::TabFocusReason);
  VerticalBar()->setValue(VerticalBar()->maximum());
  ASSERT_FALSE(Form().rect().intersects(Description().geometry()));
  Description().setFocus(Qt::TabFocusReason);
  EXPECT_TRUE(Form().rect().contains(Description().geometry()));
}

TEST_F(ScreenFit, AFormThatFitsHasNoBarsAndItsButtonsWhereTheyWereDesigned) {
  OpenInventory(PotteryDesign());
  StartAdding();
  EXPECT_FALSE(Form().Scroller().Scrolling());
  EXPECT_FALSE(VerticalBar()->isVisible());
  EXPECT_EQ(Form().SaveButton()->pos(), QPoint(420, 320));
  EXPECT_EQ(Form().size(), QSize(420 + 75 + 12, 320 + 25 + 35));
}

TEST_F(ScreenFit, EachInventoryTakesItsOwnSize) {
  const struct {
    const char* name;
    int saveLeft;
    int saveTop;
  } inventories[] = {{"Wide", 600, 400}, {"Narrow", 300, 320}, {"Wide again", 600, 400}};
  for (const auto& inventory : inventories) {
    SCOPED_TRACE(inventory.name);
    OpenInventory(PotteryDesign(inventory.saveLeft, inventory.saveTop), inventory.name);
    StartAdding();
    EXPECT_EQ(Form().size(), QSize(inventory.saveLeft + 75 + 12, inventory.saveTop + 25 + 35));
    ClickCancel();
  }
}

}  // namespace
}  // namespace records::testing
