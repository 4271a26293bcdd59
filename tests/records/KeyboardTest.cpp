// A person working by keyboard alone, and closing windows the ways a person closes them: Enter
// presses the focused button, Escape and the title bar's close box cancel the record form, menus
// open by Alt+letter, and File > Exit ends everything after asking about an unsaved record.
#include <QMenuBar>

#include "tests/records/RecordFormFixture.h"
#include "tests/support/PersonInput.h"

namespace records::testing {
namespace {

class Keyboard : public RecordFormFixture {
 protected:
  void ActivateMain() {
    Main().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Main()));
  }
  // The title bar's close box: the window system asks the window itself to close.
  static void ClickCloseBox(QWidget& window) {
    QCloseEvent close;
    QApplication::sendEvent(window.windowHandle(), &close);
  }
};

TEST_F(Keyboard, EnterPressesTheMainWindowsFocusedButton) {
  ActivateMain();
  QPushButton* add = Main().Button("btnAdd");
  add->setFocus(Qt::TabFocusReason);
  QTest::keyClick(add, Qt::Key_Return);
  EXPECT_TRUE(Form().isVisible());
  EXPECT_EQ(Form().FormMode(), mdAdd);
}

TEST_F(Keyboard, EnterOnTheFormsSaveButtonSaves) {
  StartAdding();
  Type(Description(), "Keyed jug");
  Form().SaveButton()->setFocus(Qt::TabFocusReason);
  QTest::keyClick(Form().SaveButton(), Qt::Key_Return);
  EXPECT_EQ(RecordIDs(), std::vector<int>{1});
}

TEST_F(Keyboard, EscapeAndTheCloseBoxAreCancelInTheRecordModes) {
  AddRecord("Blue jug");
  ClickCancel();
  const struct {
    const char* how;
    int mode;
  } cases[] = {
      {"escape", mdAdd}, {"escape", mdEdit}, {"close box", mdAdd}, {"close box", mdEdit}, {"close box", mdReport}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.how) + " in mode " + std::to_string(c.mode));
    if (c.mode == mdAdd) {
      StartAdding();
    } else {
      Main().ShowFindingState();
      ASSERT_TRUE(Records().ShowRecord(1, c.mode));
    }
    Type(Description(), "changed");
    const int resets = find.resets;
    if (std::string(c.how) == "escape")
      QTest::keyClick(&Description(), Qt::Key_Escape);
    else
      ClickCloseBox(Form());
    EXPECT_FALSE(Form().isVisible());
    EXPECT_EQ(Description().text(), "") << "the form is cleared as by Cancel";
    // As after Cancel: the main window's buttons work again, nothing was written.
    EXPECT_TRUE(MainButtonEnabled("btnAdd"));
    EXPECT_TRUE(MainButtonEnabled("btnEdit"));
    EXPECT_EQ(RecordIDs(), std::vector<int>{1});
    if (c.mode != mdAdd) {
      EXPECT_EQ(find.resets, resets + 1);
    }
  }
  ASSERT_TRUE(Records().ShowRecord(1, mdView));
  EXPECT_EQ(Description().text(), "Blue jug");
}

TEST_F(Keyboard, MenusOpenByAltAndTheirLetter) {
  ActivateMain();
  const struct {
    Qt::Key key;
    const char* menu;
  } cases[] = {{Qt::Key_F, "File"}, {Qt::Key_D, "Delete"}, {Qt::Key_H, "Help"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.menu);
    QTest::keyClick(&Main(), c.key, Qt::AltModifier);
    QMenu* shown = nullptr;
    for (QAction* action : Main().menuBar()->actions())
      if (QString(action->text()).remove('&') == c.menu) shown = action->menu();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(QTest::qWaitFor([shown] { return shown->isVisible(); }, 1000));
    shown->close();
  }
}

TEST_F(Keyboard, ExitAsksAboutAnUnsavedRecordAndThenClosesEveryWindow) {
  StartAdding();
  Type(Description(), "not saved yet");
  messages->QueueAnswer(false);
  testsupport::ChooseMenu(Main(), "File", nullptr, "mnuExit");
  ASSERT_EQ(messages->QuestionsAsked().size(), 1u);
  EXPECT_TRUE(Main().isVisible()) << "No keeps working";
  EXPECT_TRUE(Form().isVisible());
  EXPECT_EQ(Description().text(), "not saved yet");

  messages->QueueAnswer(true);
  testsupport::ChooseMenu(Main(), "File", nullptr, "mnuExit");
  EXPECT_FALSE(Main().isVisible());
  for (QWidget* window : QApplication::topLevelWidgets())
    EXPECT_FALSE(window->isVisible()) << window->objectName().toStdString();
  EXPECT_TRUE(RecordIDs().empty());
}

TEST_F(Keyboard, ClosingTheMainWindowWithNothingOpenAsksNothing) {
  Main().close();
  EXPECT_FALSE(Main().isVisible());
  EXPECT_TRUE(messages->QuestionsAsked().empty());
}

}  // namespace
}  // namespace records::testing
