/*
 * Exercises the drop-down on a fake form in both of its roles. In design mode the tests look at
 * its width, its starting lists and the presses it passes to the form. In the record modes they
 * look at what happens when the focus leaves with an entry that is not in the list. That question
 * is answered by a scripted message service, so an answer has to be queued before the focus moves,
 * and the fake form records what would be appended to the list table.
 */
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QLineEdit>
#include <QTest>

#include "FakeFormHost.h"
#include "designer/Clock.h"
#include "designer/InventoryComboBox.h"
#include "designer/InventoryTextField.h"
#include "inventory/FormMode.h"
#include "platform/ScriptedMessageService.h"

namespace designer {
namespace {

using testing::FakeFormHost;

// The width of 145 passed in gives way to one that follows the field length. The expected values
// fit 8.5 for each character: 30 gives 255 and 12 gives 102.
TEST(InventoryComboBox, CreationFollowsTheFieldLength) {
  FakeFormHost host;
  auto& combo = host.Add<TInventoryComboBox>(inventory::mdDesign, 24, 145, 8, 8, 30, "Drop Down List 3");
  EXPECT_EQ(combo.width(), 255);
  EXPECT_EQ(combo.lineEdit()->maxLength(), 30);
  combo.SetFieldLength(12);
  EXPECT_EQ(combo.width(), 102);
  EXPECT_EQ(combo.FieldLength(), 12);
}

TEST(InventoryComboBox, EachStartingListHasItsItemsAndText) {
  // Pins the current date, because the Years list counts back from it: twenty entries, 2003 down
  // to 1984.
  const ScopedToday today(QDate(2003, 3, 15));
  const QStringList years = {"2003", "2002", "2001", "2000", "1999", "1998", "1997", "1996", "1995", "1994",
                             "1993", "1992", "1991", "1990", "1989", "1988", "1987", "1986", "1985", "1984"};
  struct Case {
    int kind;
    const char* text;
    QStringList items;
  };
  const Case cases[] = {
      {inventory::ekDropDownEmpty, "Empty List", {"kept"}},
      {inventory::ekDropDownDays,
       "Days List",
       {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"}},
      {inventory::ekDropDownMonths,
       "Months List",
       {"Jan", "Feb", "Mar", "April", "May", "June", "July", "Aug", "Sept", "Oct", "Nov", "Dec"}},
      // The Years list is added to what is there.
      {inventory::ekDropDownYears, "Years List", QStringList{"kept"} + years},
      {inventory::ekText, "Empty List", {"kept"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    FakeFormHost host;
    auto& combo = host.Add<TInventoryComboBox>(inventory::mdDesign, 24, 145, 8, 8, 30, "List");
    // An item put in beforehand shows what each kind does with existing items: Days and Months
    // replace it, while the others leave it in place.
    combo.AddItem("kept");
    combo.SetListKind(c.kind);
    EXPECT_EQ(combo.currentText(), c.text);
    EXPECT_EQ(combo.Items(), c.items);
  }
}

// A record-mode drop-down holding "WORD " and "Other", and a text field to move the focus to.
class ListCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    combo_ = &host_.Add<TInventoryComboBox>(inventory::mdAdd, 24, 145, 8, 8, 30, "Colour");
    other_ = &host_.Add<TInventoryTextField>(inventory::mdAdd, 24, 130, 8, 48, 30, "Note");
    combo_->SetItems({"WORD ", "Other"});
    host_.FormWidget().show();
    host_.FormWidget().activateWindow();
    // Focus changes need an active window. When this fails in SetUp, the test body is not run.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&host_.FormWidget()));
  }
  // Types into the drop-down and leaves it with Tab.
  void TypeAndLeave(const QString& typed) {
    // The drop-down must have the focus first, or moving it to the other field would not count as
    // leaving and no check would run.
    combo_->setFocus(Qt::TabFocusReason);
    combo_->setEditText(typed);
    other_->setFocus(Qt::TabFocusReason);
  }

  // Declared before the host, so it is destroyed after it and still stands in for the message
  // boxes while the controls go away.
  platform::ScopedScriptedMessages script_;
  FakeFormHost host_;
  // Owned by host_, as is other_.
  TInventoryComboBox* combo_ = nullptr;
  TInventoryTextField* other_ = nullptr;
};

TEST_F(ListCheckTest, AnEntryMatchingAnItemTrimmedAndInAnyCaseAsksNothing) {
  // No answer is queued, since none of these may lead to a question. An empty or blank entry
  // passes as well, though no item matches it.
  for (const char* typed : {"word", "  Word", "OTHER ", "", "   "}) {
    SCOPED_TRACE(typed);
    TypeAndLeave(typed);
    EXPECT_TRUE(script_->QuestionsAsked().empty());
  }
  // The comparison trims both sides, but the stored item keeps its trailing blank.
  EXPECT_EQ(combo_->Items(), QStringList({"WORD ", "Other"}));
}

// The list's one rule (inventory::DropDownLists::EntryKey), which the import uses too: accented
// letters match their capitals, a tab is trimmed like a blank, and "ß" has no capital of its own.
TEST_F(ListCheckTest, TheSameEntryIsDecidedByTheListsRuleOverTheStoredText) {
  combo_->SetItems({"ÉTÉ", "Oak", "STRASSE"});
  for (const char* typed : {"été", "\toak\t"}) {
    SCOPED_TRACE(typed);
    TypeAndLeave(QString::fromUtf8(typed));
    EXPECT_TRUE(script_->QuestionsAsked().empty());
  }
  script_->QueueAnswer(false);
  TypeAndLeave(QString::fromUtf8("straße"));
  // One question in total also shows that the two matching entries before it asked none.
  EXPECT_EQ(script_->QuestionsAsked().size(), 1u);
}

TEST_F(ListCheckTest, NoKeepsTheEntryAndLeavesTheListAlone) {
  script_->QueueAnswer(false);
  TypeAndLeave("Teal");
  ASSERT_EQ(script_->QuestionsAsked().size(), 1u);
  EXPECT_EQ(script_->QuestionsAsked()[0].title, "Add To List?");
  EXPECT_EQ(script_->QuestionsAsked()[0].text, "\"Teal\" is not currently in this list.\n\nDo Wish to add it?");
  EXPECT_EQ(combo_->currentText(), "Teal");
  EXPECT_EQ(combo_->Items(), QStringList({"WORD ", "Other"}));
  // With No, the request to store the entry must not reach the form at all.
  EXPECT_TRUE(host_.appended.empty());
}

TEST_F(ListCheckTest, YesAddsTheEntryAsTypedToTheItemsAndTheListTable) {
  script_->QueueAnswer(true);
  // The leading blank has to survive into the text, the items and the list table, because trimming
  // applies to the comparison alone.
  TypeAndLeave(" Teal");
  ASSERT_EQ(script_->QuestionsAsked().size(), 1u);
  EXPECT_EQ(combo_->currentText(), " Teal");
  EXPECT_EQ(combo_->Items(), QStringList({"WORD ", "Other", " Teal"}));
  ASSERT_EQ(host_.appended.size(), 1u);
  EXPECT_EQ(host_.appended[0].element, combo_);
  EXPECT_EQ(host_.appended[0].text, " Teal");
  // Now it is in the list: leaving again asks nothing.
  TypeAndLeave("teal");
  EXPECT_EQ(script_->QuestionsAsked().size(), 1u);
}

TEST_F(ListCheckTest, AnEntryItsListTableRefusesIsNotOffered) {
  // The fake form still records the request but answers false, so one entry is appended below
  // while the items stay unchanged.
  host_.listStores = false;
  script_->QueueAnswer(true);
  TypeAndLeave("Teal");
  ASSERT_EQ(host_.appended.size(), 1u);
  EXPECT_EQ(combo_->currentText(), "Teal") << "the record still keeps what was typed";
  EXPECT_EQ(combo_->Items(), QStringList({"WORD ", "Other"}));
}

TEST_F(ListCheckTest, OpeningItsOwnListIsNotLeavingTheField) {
  combo_->setFocus(Qt::TabFocusReason);
  combo_->setEditText("Teal");
  // The open list takes over the keyboard, and "Teal" is not an item, so a check that took this
  // for leaving would ask here.
  combo_->showPopup();
  EXPECT_TRUE(script_->QuestionsAsked().empty());
  // Closes the list so that it does not outlive the test.
  combo_->hidePopup();
}

TEST(InventoryComboBox, ADesignDropDownNeverChecksItsList) {
  platform::ScopedScriptedMessages script;
  FakeFormHost host;
  auto& combo = host.Add<TInventoryComboBox>(inventory::mdDesign, 24, 145, 8, 8, 30, "Days List 3");
  combo.SetListKind(inventory::ekDropDownDays);
  // Called directly, so no focus change is needed. The text shown is "Days List", which is not one
  // of the weekday items, so it is the design mode that prevents the question.
  combo.CheckListEntry();
  EXPECT_TRUE(script->QuestionsAsked().empty());
}

TEST(InventoryComboBox, InDesignModeEveryPressIsTakenUntilTheInterceptionRunsOut) {
  FakeFormHost host;
  auto& combo = host.Add<TInventoryComboBox>(inventory::mdDesign, 24, 145, 24, 40, 30, "Days List 3");
  combo.SetListKind(inventory::ekDropDownDays);
  host.FormWidget().show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&host.FormWidget()));
  // Clicks go to the window and not to the combo box, so that Qt looks up the control under the
  // point as it does for a real click.
  QWindow* window = host.FormWidget().windowHandle();
  const QPoint onCombo = combo.geometry().center();

  QTest::mouseClick(window, Qt::LeftButton, {}, onCombo);
  EXPECT_EQ(host.moves.size(), 1u);
  EXPECT_FALSE(combo.view()->isVisible());
  // One press uses up the interception, and the next would be the combo box's own unless something
  // arms it again.
  EXPECT_FALSE(combo.PressInterceptionArmed());

  // Each of these arms it again, so the next press is the designer's too.
  combo.MoveTo(32, 48);
  QTest::mouseClick(window, Qt::LeftButton, {}, combo.geometry().center());
  EXPECT_EQ(host.moves.size(), 2u);
  combo.SetElementName("Weekday");
  QTest::mouseClick(window, Qt::RightButton, {}, combo.geometry().center());
  ASSERT_EQ(host.setups.size(), 1u);
  // The dialog's point is the corner of the window frame plus the element's bottom right corner,
  // which is counted from the form's inner area.
  EXPECT_EQ(host.setups[0].screenPoint, host.FormWidget().frameGeometry().topLeft() + combo.BottomRight());
  EXPECT_FALSE(combo.view()->isVisible());
}

TEST(InventoryComboBox, InRecordModesTheFirstPressIsTheComboBoxsOwn) {
  FakeFormHost host;
  auto& combo = host.Add<TInventoryComboBox>(inventory::mdEdit, 24, 145, 24, 40, 30, "Weekday");
  combo.SetItems({"Sunday", "Monday"});
  host.FormWidget().show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&host.FormWidget()));
  QTest::mouseClick(host.FormWidget().windowHandle(), Qt::LeftButton, {}, combo.geometry().center());
  EXPECT_TRUE(host.moves.empty());
  EXPECT_TRUE(host.setups.empty());
  // The click may have opened the list, so it is closed before the host goes away.
  combo.hidePopup();
}

TEST(InventoryComboBox, ChangingTheItemsKeepsTheTextShown) {
  FakeFormHost host;
  auto& combo = host.Add<TInventoryComboBox>(inventory::mdAdd, 24, 145, 8, 8, 30, "Weekday");
  combo.setEditText("typed");
  // A plain QComboBox selects its first item when items arrive in an empty list, which would
  // replace the typed text with "Sunday".
  combo.SetItems({"Sunday", "Monday"});
  combo.AddItem("Tuesday");
  EXPECT_EQ(combo.currentText(), "typed");
}

}  // namespace
}  // namespace designer
