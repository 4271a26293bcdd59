/*
 * Drives the element set-up dialog with mouse and key events and checks what it shows, refuses and
 * applies to the elements. The steps for a dialog are handed to WhenModal before the event that
 * opens it; they run while it is open and have to leave it closed, by a successful Save, Cancel or
 * reject. Results are mostly checked after that, on the elements and on the messages the fixture
 * has recorded. The expected names and tab orders follow from a blank form, whose Save and Cancel
 * buttons hold tab orders 0 and 1.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>

#include "DesignFixture.h"
#include "designer/ComponentSetup.h"
#include "designer/InventoryComboBox.h"
#include "designer/InventoryMenu.h"
#include "designer/InventoryMoneyField.h"
#include "designer/InventoryPicture.h"
#include "designer/InventoryTextField.h"
#include "designer/NumericEntryField.h"
#include "inventory/ElementKind.h"

namespace designer {
namespace {

using testing::DesignFixture;

class ComponentSetupTest : public DesignFixture {
 protected:
  void SetUp() override { StartBlank(); }

  // Opens the dialog for an element with a right press on it and runs the steps inside it.
  void SetUpElement(const InventoryElement& element, std::function<void(TfrmCSetup&)> steps) {
    // Has to be set before the press, because the dialog opens during the mouse events below and
    // the test goes on only when it has closed.
    testsupport::WhenModal<TfrmCSetup>(std::move(steps));
    const QPoint at = element.Widget().geometry().center();
    Press(at, Qt::RightButton);
    Release(at, Qt::RightButton);
  }

  // Replaces a field's text with keys typed into the focused control.
  static void Retype(QLineEdit& field, const QString& keys) {
    // The keys pass through the field's own handling of input, as a user's would, which setting
    // the text directly would not test. The focus stays in the field afterwards.
    field.setFocus();
    QTest::keyClick(&field, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&field, Qt::Key_Delete);
    QTest::keyClicks(&field, keys);
  }

  static void Click(QWidget& button) { QTest::mouseClick(&button, Qt::LeftButton); }
};

TEST_F(ComponentSetupTest, FieldsAreFilledAndEnabledByTheElementsClass) {
  struct Seen {
    bool name, length, tabOrder;
    QString nameText, lengthText, tabOrderText;
  };
  struct Case {
    int armed;
    QPoint at;
    // The cases build on each other: each element stays on the form, and its label takes a tab
    // order too, so the numbers rise by two. The first label gets 2 and the first text field 3,
    // the money field then 5. A picture brings a menu as well, and its tab order is 16 beside the
    // 15 in its name.
    Seen expected;
  } cases[] = {
      {inventory::ekText, {8, 8}, {true, true, true, "Text Field 3", "30", "3"}},
      {inventory::ekMoney, {280, 8}, {true, false, true, "Money Field 5", "9", "5"}},
      {inventory::ekQuantity, {400, 8}, {true, false, true, "Quantity Field 7", "6", "7"}},
      // The length field keeps what the last opening showed.
      {inventory::ekDate, {8, 80}, {true, false, true, "Date Field 9", "6", "9"}},
      {inventory::ekMemo, {160, 80}, {true, false, true, "Memo 11", "6", "11"}},
      {inventory::ekDropDownYears, {8, 220}, {true, true, true, "Years List 13", "30", "13"}},
      {inventory::ekPicture, {400, 80}, {true, false, true, "Picture 15", "30", "16"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.armed);
    Seen seen{};
    design->ArmElement(c.armed);
    // Placing an armed element opens the dialog by itself, so the steps are set before the press
    // that places it.
    testsupport::WhenModal<TfrmCSetup>([&](TfrmCSetup& dialog) {
      seen = {dialog.sfName().isEnabled(), dialog.nfLength().isEnabled(), dialog.nfTabOrder().isEnabled(),
              dialog.sfName().text(),      dialog.nfLength().text(),      dialog.nfTabOrder().text()};
      // Closes the dialog without saving; the element remains, as the next case's numbers show.
      dialog.reject();
    });
    Press(c.at);
    Release(c.at);
    EXPECT_EQ(seen.name, c.expected.name);
    EXPECT_EQ(seen.length, c.expected.length);
    EXPECT_EQ(seen.tabOrder, c.expected.tabOrder);
    EXPECT_EQ(seen.nameText, c.expected.nameText);
    EXPECT_EQ(seen.lengthText, c.expected.lengthText);
    EXPECT_EQ(seen.tabOrderText, c.expected.tabOrderText);
  }
  // A button shows its caption, which cannot be changed.
  Seen button{};
  SetUpElement(*form.SaveButton(), [&](TfrmCSetup& dialog) {
    // The length text is left empty here because it is not compared for a button.
    button = {dialog.sfName().isEnabled(),
              dialog.nfLength().isEnabled(),
              dialog.nfTabOrder().isEnabled(),
              dialog.sfName().text(),
              "",
              dialog.nfTabOrder().text()};
    dialog.reject();
  });
  EXPECT_FALSE(button.name);
  EXPECT_FALSE(button.length);
  EXPECT_TRUE(button.tabOrder);
  EXPECT_EQ(button.nameText, "Save");
  EXPECT_EQ(button.tabOrderText, "0");
}

TEST_F(ComponentSetupTest, AnotherElementsNameInOtherLetterCaseIsRefusedNamingIt) {
  InventoryElement* first = Place(inventory::ekText, {8, 8});
  InventoryElement* second = Place(inventory::ekText, {8, 80});
  ASSERT_TRUE(first && second);
  bool stayedOpen = false;
  bool cancelFocused = false;
  SetUpElement(*second, [&](TfrmCSetup& dialog) {
    // Differs from the first element's name in letter case alone.
    Retype(dialog.sfName(), "text field 3");
    Click(dialog.btnSave());
    stayedOpen = dialog.isVisible();
    cancelFocused = dialog.btnCancel().hasFocus();
    // A refused Save leaves the dialog open, so the steps must close it themselves.
    Click(dialog.btnCancel());
  });
  EXPECT_TRUE(stayedOpen);
  EXPECT_TRUE(cancelFocused);
  ASSERT_EQ(messages->MessagesShown().size(), 1u);
  EXPECT_EQ(messages->MessagesShown()[0],
            "A field named \"Text Field 3\" alread exists.\nDuplicate field names are not allowed.");
  // The refused name has reached neither the element nor its label.
  EXPECT_EQ(second->ElementName(), "Text Field 5");
  EXPECT_EQ(second->AttachedLabel()->ElementName(), "Text Field 5");
}

TEST_F(ComponentSetupTest, NamesMakingAnotherElementsFieldOrTheButtonsNamesAreRefused) {
  InventoryElement* first = Place(inventory::ekText, {8, 8});
  InventoryElement* second = Place(inventory::ekMoney, {8, 80});
  ASSERT_TRUE(first && second);
  // Names clash when they are equal without blanks and letter case: "Text Field 3" and
  // "TextField3" make the same field name. The message gives the existing element's name, not what
  // was typed.
  struct Case {
    const char* typed;
    const char* existing;
  } cases[] = {{"TextField3", "Text Field 3"}, {"SAVE", "Save"}, {"cancel", "Cancel"}};
  for (const Case& c : cases) {
    // Messages add up over the cases, and the count below is for one case.
    messages->Clear();
    SetUpElement(*second, [&](TfrmCSetup& dialog) {
      Retype(dialog.sfName(), c.typed);
      Click(dialog.btnSave());
      Click(dialog.btnCancel());
    });
    ASSERT_EQ(messages->MessagesShown().size(), 1u) << c.typed;
    EXPECT_EQ(
        messages->MessagesShown()[0],
        QStringLiteral("A field named \"%1\" alread exists.\nDuplicate field names are not allowed.").arg(c.existing));
    EXPECT_EQ(second->ElementName(), "Money Field 5");
  }
}

TEST_F(ComponentSetupTest, AnElementKeepsItsOwnNameOrChangesOnlyItsLetterCase) {
  InventoryElement* text = Place(inventory::ekText, {8, 8});
  InventoryElement* picture = Place(inventory::ekPicture, {320, 8});
  ASSERT_TRUE(text && picture);
  struct Case {
    InventoryElement* element;
    // The cases run in order, so the second starts from the name the first has confirmed. A
    // picture's label and menu carry its name as well, and these must not count as another element
    // using it.
    const char* typed;
  } cases[] = {{text, "Text Field 3"}, {text, "TEXT FIELD 3"}, {picture, "Picture 5"}, {picture, "Photo"}};
  for (const Case& c : cases) {
    SetUpElement(*c.element, [&](TfrmCSetup& dialog) {
      Retype(dialog.sfName(), c.typed);
      // No Cancel follows, as Save is expected to succeed and close the dialog.
      Click(dialog.btnSave());
    });
    EXPECT_EQ(c.element->ElementName(), c.typed);
    EXPECT_EQ(c.element->AttachedLabel()->text(), c.typed);
  }
  EXPECT_TRUE(messages->MessagesShown().empty());
  // The picture's menu is renamed along with the picture.
  EXPECT_EQ(static_cast<TInventoryPicture*>(picture)->PictureMenu()->ElementName(), "Photo");
}

TEST_F(ComponentSetupTest, ARefusedCharacterIsReportedOnLeavingTheFieldAndNeverSaved) {
  InventoryElement* text = Place(inventory::ekText, {8, 8});
  ASSERT_NE(text, nullptr);
  bool backInName = false;
  size_t afterTab = 0;
  bool stayedOpen = false;
  SetUpElement(*text, [&](TfrmCSetup& dialog) {
    // The full stop can be typed; it is objected to when the focus leaves the field.
    Retype(dialog.sfName(), "Price.Net");
    QTest::keyClick(&dialog.sfName(), Qt::Key_Tab);
    backInName = dialog.sfName().hasFocus();
    // Counted here to tell the message caused by Tab from the one the click on Save causes, which
    // makes two in the end.
    afterTab = messages->MessagesShown().size();
    // The click leaves the field again; Save itself adds nothing and applies nothing.
    Click(dialog.btnSave());
    stayedOpen = dialog.isVisible();
    Click(dialog.btnCancel());
  });
  EXPECT_TRUE(backInName);
  EXPECT_EQ(afterTab, 1u);
  EXPECT_TRUE(stayedOpen);
  ASSERT_EQ(messages->MessagesShown().size(), 2u);
  for (const QString& shown : messages->MessagesShown())
    EXPECT_EQ(shown, "This is not a valid field name.\nThe character \".\" is not allowed.");
  EXPECT_EQ(text->ElementName(), "Text Field 3");
}

TEST_F(ComponentSetupTest, LengthTenMakesATextElement85WideAndLimitsItToTenCharacters) {
  auto* text = static_cast<TInventoryTextField*>(Place(inventory::ekText, {8, 8}));
  InventoryElement* money = Place(inventory::ekMoney, {8, 80});
  ASSERT_TRUE(text && money);
  SetUpElement(*text, [&](TfrmCSetup& dialog) {
    Retype(dialog.nfLength(), "10");
    Click(dialog.btnSave());
  });
  EXPECT_EQ(text->FieldLength(), 10);
  // A new length sets both the width on the form and the number of characters the field accepts.
  EXPECT_EQ(text->width(), 85);
  EXPECT_EQ(text->maxLength(), 10);
  // Money keeps its length; its length field cannot be changed.
  SetUpElement(*money, [&](TfrmCSetup& dialog) { Click(dialog.btnSave()); });
  EXPECT_EQ(money->FieldLength(), 9);
  EXPECT_EQ(money->Extent().width(), 76);
}

TEST_F(ComponentSetupTest, TheLengthFieldHoldsOneToEightyAndAnEmptyOneIsRefused) {
  auto* text = static_cast<TInventoryTextField*>(Place(inventory::ekText, {8, 8}));
  ASSERT_NE(text, nullptr);
  struct Case {
    const char* typed;
    int length;  // what the element has afterwards
    // The empty text comes first, while the element still has its initial length of 30. Numbers
    // out of range are not refused but brought to the nearest limit without a message: "0" gives 1
    // and "85" gives 80.
    bool refused;
  } cases[] = {{"", 30, true}, {"0", 1, false}, {"85", 80, false}, {"12", 12, false}};
  for (const Case& c : cases) {
    messages->Clear();
    SetUpElement(*text, [&](TfrmCSetup& dialog) {
      Retype(dialog.nfLength(), c.typed);
      Click(dialog.btnSave());
      // Only a refusal leaves the dialog open; after a successful Save there is nothing to cancel.
      if (dialog.isVisible()) Click(dialog.btnCancel());
    });
    EXPECT_EQ(text->FieldLength(), c.length) << c.typed;
    EXPECT_EQ(messages->MessagesShown().size(), c.refused ? 1u : 0u) << c.typed;
    if (c.refused && !messages->MessagesShown().empty()) {
      EXPECT_EQ(messages->MessagesShown()[0], "The Field Length must be a number from 1 to 80.");
    }
  }
}

TEST_F(ComponentSetupTest, ANewTabOrderMovesTheOthersOnAndReachesTheLabel) {
  InventoryElement* first = Place(inventory::ekText, {8, 8});
  InventoryElement* second = Place(inventory::ekMemo, {8, 80});
  ASSERT_TRUE(first && second);
  // Before the change the order is Save 0, Cancel 1, first label 2, first field 3, second label 4,
  // memo 5.
  ASSERT_EQ(second->TabOrder(), 5);
  SetUpElement(*second, [&](TfrmCSetup& dialog) {
    Retype(dialog.nfTabOrder(), "0");
    Click(dialog.btnSave());
  });
  // The memo moves from 5 to 0, and those that stood before it move up by one: Save from 0 to 1,
  // the first field from 3 to 4.
  EXPECT_EQ(second->TabOrder(), 0);
  // The label keeps a copy of its owner's tab order, which has to follow the change.
  EXPECT_EQ(static_cast<TInventoryLabel*>(second->AttachedLabel())->OwnerTabOrder(), 0);
  EXPECT_EQ(form.SaveButton()->TabOrder(), 1);
  EXPECT_EQ(form.CancelButton()->TabOrder(), 2);
  EXPECT_EQ(first->AttachedLabel()->TabOrder(), 3);
  EXPECT_EQ(first->TabOrder(), 4);
}

TEST_F(ComponentSetupTest, CancelChangesNothing) {
  auto* text = static_cast<TInventoryTextField*>(Place(inventory::ekText, {8, 8}));
  ASSERT_NE(text, nullptr);
  SetUpElement(*text, [&](TfrmCSetup& dialog) {
    // These three values are valid, so it is Cancel alone that keeps them from the element.
    Retype(dialog.sfName(), "Serial No");
    Retype(dialog.nfLength(), "12");
    Retype(dialog.nfTabOrder(), "0");
    Click(dialog.btnCancel());
  });
  EXPECT_EQ(text->ElementName(), "Text Field 3");
  EXPECT_EQ(text->FieldLength(), 30);
  EXPECT_EQ(text->TabOrder(), 3);
}

TEST_F(ComponentSetupTest, EnterMovesToTheNextControlAndPressesNothing) {
  InventoryElement* text = Place(inventory::ekText, {8, 8});
  ASSERT_NE(text, nullptr);
  std::vector<QWidget*> focused;
  bool open = false;
  SetUpElement(*text, [&](TfrmCSetup& dialog) {
    for (int i = 0; i < 4; ++i) {
      // Noted before the key is sent, so the list begins with the control that has the focus on
      // opening. The fourth Return goes to Cancel, which must not be pressed by it.
      focused.push_back(QApplication::focusWidget());
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    open = dialog.isVisible();
    Click(dialog.btnCancel());
  });
  ASSERT_EQ(focused.size(), 4u);
  // The dialog is the fixture's own setup object, so its controls can still be compared after it
  // has closed.
  EXPECT_EQ(focused[0], &setup.sfName());
  EXPECT_EQ(focused[1], &setup.nfLength());
  EXPECT_EQ(focused[2], &setup.nfTabOrder());
  EXPECT_EQ(focused[3], &setup.btnCancel());
  EXPECT_TRUE(open);
}

TEST_F(ComponentSetupTest, NearTheScreensBottomRightCornerTheDialogEndsAtItsEdges) {
  InventoryElement* text = Place(inventory::ekText, {8, 8});
  ASSERT_NE(text, nullptr);
  const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
  QRect placed;
  testsupport::WhenModal<TfrmCSetup>([&](TfrmCSetup& dialog) {
    // Taken while the dialog is shown, and with the window frame, since it is the frame that has
    // to fit the screen.
    placed = dialog.frameGeometry();
    dialog.reject();
  });
  // Opened directly, at a point 5 pixels from both edges, where the dialog cannot fit unless it is
  // moved back.
  setup.Open(*text, {screen.width() - 5, screen.height() - 5});
  // QRect's right() is left + width - 1, the last pixel inside, so one is added to get the edge;
  // bottom() works likewise.
  EXPECT_EQ(placed.right() + 1, screen.width());
  EXPECT_EQ(placed.bottom() + 1, screen.height());
}

}  // namespace
}  // namespace designer
