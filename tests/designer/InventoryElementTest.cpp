/*
 * Checks what the element kinds have in common: size and position, names, tab order, and what
 * mouse presses do in each mode. MakeElement builds an element on a FakeFormHost, and the tests
 * read back either the element or what the host recorded. Presses are sent to the form's window,
 * so the form has to be shown first. Tab orders are kept by the host for the form as a whole, so
 * they depend on the order in which elements are added.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QMenu>
#include <QTest>

#include "ElementFactory.h"
#include "designer/InventoryElement.h"
#include "inventory/FormMode.h"

namespace designer {
namespace {

using testing::ClassName;
using testing::ElementClass;
using testing::FakeFormHost;
using testing::MakeElement;

// The ASSERT ends only this helper. The calling test goes on, and its later expectations show the
// failure as well.
void ShowForm(FakeFormHost& host) {
  host.FormWidget().show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&host.FormWidget()));
}

// A press as the window system delivers it: to whichever control is under the pointer.
void PressOn(FakeFormHost& host, const InventoryElement& element, Qt::MouseButton button) {
  // The form is the window itself, so a position within the form is also one within the window.
  const QPoint inForm = element.Widget().geometry().center();
  QTest::mousePress(host.FormWidget().windowHandle(), button, {}, inForm);
  QTest::mouseRelease(host.FormWidget().windowHandle(), button, {}, inForm);
}

TEST(InventoryElement, CreationPlacesAndSizesEachKind) {
  struct Case {
    ElementClass c;
    QSize extent;
    bool tabStop;
  };
  // Elements with a field length do not keep the width MakeElement passes: text goes from 130 to
  // 255, money from 75 to 76 and quantity from 60 to 51. These fit 8.5 for each character, rounded
  // down: 9 * 8.5 = 76.5 gives 76.
  const Case cases[] = {
      {ElementClass::Text, {255, 24}, true},       {ElementClass::Money, {76, 24}, true},
      {ElementClass::Qty, {51, 24}, true},         {ElementClass::Date, {130, 24}, true},
      {ElementClass::Time, {130, 24}, true},       {ElementClass::Memo, {210, 89}, true},
      {ElementClass::ComboBox, {255, 24}, true},   {ElementClass::Picture, {174, 116}, false},
      {ElementClass::PictureP, {174, 116}, false}, {ElementClass::Menu, {210, 57}, true},
      {ElementClass::Label, {65, 16}, false},      {ElementClass::Button, {65, 25}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ClassName(c.c));
    FakeFormHost host;
    InventoryElement& element = MakeElement(host, c.c, inventory::mdDesign, 16, 48, "Thing 3");
    EXPECT_EQ(element.Widget().parentWidget(), &host.FormWidget());
    EXPECT_EQ(element.ElementName(), "Thing 3");
    EXPECT_EQ(element.ElementMode(), inventory::mdDesign);
    EXPECT_EQ(element.TopLeft(), QPoint(16, 48));
    EXPECT_EQ(element.Widget().pos(), QPoint(16, 48));
    EXPECT_EQ(element.Extent(), c.extent);
    // The corner is position plus extent, so a text field 255 wide at 16 ends at 271.
    // QRect::right() would give 270.
    EXPECT_EQ(element.BottomRight(), QPoint(16 + c.extent.width(), 48 + c.extent.height()));
    EXPECT_EQ((element.Widget().focusPolicy() & Qt::TabFocus) != 0, c.tabStop);
    // The form has not been shown here, so isVisible() would be false. isHidden() tells whether
    // the element itself was left hidden.
    EXPECT_FALSE(element.Widget().isHidden());
  }
}

TEST(InventoryElement, TheDateControlKeepsItsOwnSizeButReportsTheKeptOne) {
  FakeFormHost host;
  auto& date = host.Add<TInventoryDateField>(inventory::mdDesign, 30, 200, 8, 8, 0, "Bought");
  // The requested 200 by 30 is what the element reports, and its corner follows from that: 8 + 200
  // = 208 and 8 + 30 = 38. The control on the form has its fixed size.
  EXPECT_EQ(date.Extent(), QSize(200, 30));
  EXPECT_EQ(date.BottomRight(), QPoint(208, 38));
  EXPECT_EQ(date.Widget().size(), QSize(TInventoryDateField::kControlWidth, TInventoryDateField::kControlHeight));
}

TEST(InventoryElement, MoveToMovesTheElementAloneAndNamingReachesItsLabel) {
  FakeFormHost host;
  auto& label = host.Add<TInventoryLabel>(inventory::mdDesign, 16, 65, 16, 24, "Text Field 3");
  auto& text = host.Add<TInventoryTextField>(inventory::mdDesign, 24, 130, 16, 48, 30, "Text Field 3");
  text.AttachLabel(&label);
  // An attached label does not follow, so whoever moves an element has to move its label
  // separately.
  text.MoveTo(104, 200);
  EXPECT_EQ(text.TopLeft(), QPoint(104, 200));
  EXPECT_EQ(text.Widget().pos(), QPoint(104, 200));
  EXPECT_EQ(label.TopLeft(), QPoint(16, 24));
  EXPECT_EQ(label.Widget().pos(), QPoint(16, 24));

  // Renaming changes both the label's visible text and its own element name, so the two stay in
  // step.
  text.SetElementName("Serial No");
  EXPECT_EQ(text.ElementName(), "Serial No");
  EXPECT_EQ(label.text(), "Serial No");
  EXPECT_EQ(label.ElementName(), "Serial No");

  auto& button = host.Add<TInventoryButton>(inventory::mdDesign, 25, 65, 1, 1, "Save");
  button.SetElementName("Store");
  EXPECT_EQ(button.text(), "Store");
}

TEST(InventoryElement, TabOrdersFollowCreationAndRenumberWhenOneIsSet) {
  // A blank design: Save and Cancel first, then a text element placed with its label.
  FakeFormHost host;
  auto& save = host.Add<TInventoryButton>(inventory::mdDesign, 25, 65, 1, 1, "Save");
  auto& cancel = host.Add<TInventoryButton>(inventory::mdDesign, 25, 65, 1, 1, "Cancel");
  auto& label = host.Add<TInventoryLabel>(inventory::mdDesign, 16, 65, 16, 24, "Text Field 3");
  auto& text = host.Add<TInventoryTextField>(inventory::mdDesign, 24, 130, 16, 48, 30, "Text Field 3");
  text.AttachLabel(&label);
  EXPECT_EQ(save.TabOrder(), 0);
  EXPECT_EQ(cancel.TabOrder(), 1);
  EXPECT_EQ(label.TabOrder(), 2);
  EXPECT_EQ(text.TabOrder(), 3);
  // Attaching the label does not yet pass on the order; -1 stands until the element's order is
  // set.
  EXPECT_EQ(label.OwnerTabOrder(), -1);

  // Moves the text element from 3 to the front, and those it passes shift back by one: Save to 1,
  // Cancel to 2, the label to 3.
  text.SetElementTabOrder(0);
  EXPECT_EQ(text.TabOrder(), 0);
  EXPECT_EQ(label.OwnerTabOrder(), 0);
  EXPECT_EQ(save.TabOrder(), 1);
  EXPECT_EQ(cancel.TabOrder(), 2);
  EXPECT_EQ(label.TabOrder(), 3);

  // Destroys the button, so save must not be used after this. Those behind it close the gap:
  // Cancel goes from 2 to 1 and the label from 3 to 2.
  host.Remove(save);
  EXPECT_EQ(cancel.TabOrder(), 1);
  EXPECT_EQ(label.TabOrder(), 2);
}

// The element that has the focus, or whose control inside has it.
InventoryElement* FocusedElement(const std::vector<InventoryElement*>& elements) {
  for (InventoryElement* element : elements) {
    const QWidget& w = element->Widget();
    // A composite control can hand the focus to a child, such as its edit line, so an ancestor
    // counts too. The focus widget is null when nothing has the focus.
    if (w.hasFocus() || (QApplication::focusWidget() && w.isAncestorOf(QApplication::focusWidget()))) return element;
  }
  return nullptr;
}

TEST(InventoryElement, TheTabKeyWalksTheElementsInTabOrder) {
  FakeFormHost host;
  std::vector<InventoryElement*> elements;
  for (const ElementClass c : {ElementClass::Text, ElementClass::ComboBox, ElementClass::Memo, ElementClass::Date,
                               ElementClass::Qty, ElementClass::Button}) {
    // The labels take places in the tab sequence as well, but the Tab key has to pass over them.
    // The size is read before the new element is added, so the first pair stands at 8 and 32 and
    // the second at 108 and 132.
    host.Add<TInventoryLabel>(inventory::mdAdd, 16, 65, 8, 8 + 100 * static_cast<int>(elements.size()), "Label");
    elements.push_back(&MakeElement(host, c, inventory::mdAdd, 8, 32 + 100 * static_cast<int>(elements.size())));
  }
  // Reorder: the quantity first, the memo last.
  elements[4]->SetElementTabOrder(0);
  // An order beyond the end puts the element last, and the number need not exist.
  elements[2]->SetElementTabOrder(99);
  // Quantity, text, drop-down, date, button, memo: the four that were not moved keep their order
  // among themselves.
  const std::vector<InventoryElement*> expected = {elements[4], elements[0], elements[1],
                                                   elements[3], elements[5], elements[2]};
  host.FormWidget().show();
  host.FormWidget().activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&host.FormWidget()));
  expected[0]->Widget().setFocus(Qt::TabFocusReason);
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(FocusedElement(elements), expected[i]);
    // The key goes to whatever has the focus now, which may be a child of the element. This also
    // covers the memo, since a plain text editor would by default insert a tab and keep the focus.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  }
  EXPECT_EQ(FocusedElement(elements), expected[0]);  // round again
}

TEST(InventoryElement, APictureKeepsItsTabOrderOnItsMenu) {
  FakeFormHost host;
  host.Add<TInventoryButton>(inventory::mdDesign, 25, 65, 1, 1, "Save");
  auto& label = host.Add<TInventoryLabel>(inventory::mdDesign, 16, 65, 8, 8, "Picture 2");
  auto& picture = host.Add<TInventoryPicture>(inventory::mdDesign, 116, 174, 8, 32, "Picture 2");
  auto& menu = host.Add<TInventoryMenu>(inventory::mdDesign, 57, 210, 8, 154, "Picture 2");
  picture.AttachLabel(&label);
  picture.AttachMenu(&menu);
  EXPECT_EQ(picture.PictureMenu(), &menu);
  // Save, the label, the picture and the menu are added in turn, so the menu has 3, and the
  // picture reports that once the menu is attached.
  EXPECT_EQ(picture.TabOrder(), 3);
  // Setting the order on the picture moves its menu to the front and tells the label its owner's
  // new order.
  picture.SetElementTabOrder(0);
  EXPECT_EQ(menu.TabOrder(), 0);
  EXPECT_EQ(picture.TabOrder(), 0);
  EXPECT_EQ(label.OwnerTabOrder(), 0);
}

TEST(InventoryElement, DesignPressesStartAMoveOrOpenTheSetupDialogByKind) {
  struct Case {
    ElementClass c;
    bool leftMoves;
    bool rightSetsUp;
  };
  // Three kinds answer to one button only: a label and a picture menu can be moved but have no
  // setup dialog, and a button has the dialog but cannot be dragged.
  const Case cases[] = {
      {ElementClass::Text, true, true},    {ElementClass::Money, true, true},    {ElementClass::Qty, true, true},
      {ElementClass::Date, true, true},    {ElementClass::Time, true, true},     {ElementClass::Memo, true, true},
      {ElementClass::Picture, true, true}, {ElementClass::ComboBox, true, true}, {ElementClass::Label, true, false},
      {ElementClass::Menu, true, false},   {ElementClass::Button, false, true},
  };
  for (const int mode : {int(inventory::mdDesign), int(inventory::mdDesignTemplate)}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(ClassName(c.c) + " in mode " + std::to_string(mode));
      FakeFormHost host;
      // A fresh host for each case keeps the recorded moves and setups from adding up.
      InventoryElement& element = MakeElement(host, c.c, mode, 24, 40);
      ShowForm(host);
      PressOn(host, element, Qt::LeftButton);
      EXPECT_EQ(host.moves.size(), c.leftMoves ? 1u : 0u);
      // The left press before this used up the drop-down's interception, so it is armed again for
      // the right press to reach the designer.
      if (auto* combo = dynamic_cast<TInventoryComboBox*>(&element)) combo->ArmPressInterception();
      PressOn(host, element, Qt::RightButton);
      // An ASSERT, because the lines below read the first entry, which must exist.
      ASSERT_EQ(host.setups.size(), c.rightSetsUp ? 1u : 0u);
      if (c.rightSetsUp) {
        EXPECT_EQ(host.setups[0].element, &element);
        EXPECT_EQ(host.setups[0].screenPoint, host.FormWidget().frameGeometry().topLeft() + element.BottomRight());
      }
    }
  }
}

// The counterpart in a record mode: neither button may reach the host, not even for the kinds that
// answer to it in design mode.
TEST(InventoryElement, RecordModePressesAreTheControlsOwn) {
  for (const ElementClass c : {ElementClass::Text, ElementClass::Memo, ElementClass::Date, ElementClass::Label,
                               ElementClass::Menu, ElementClass::Button}) {
    SCOPED_TRACE(ClassName(c));
    FakeFormHost host;
    InventoryElement& element = MakeElement(host, c, inventory::mdEdit, 24, 40);
    ShowForm(host);
    PressOn(host, element, Qt::LeftButton);
    PressOn(host, element, Qt::RightButton);
    EXPECT_TRUE(host.moves.empty());
    EXPECT_TRUE(host.setups.empty());
  }
}

// Notes every menu that shows and closes it again from the menu's own event loop, so a click that
// opens one returns.
class MenuCloser : public QObject {
 public:
  bool opened = false;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The filter sits on the application and so sees the events of other objects too; the type
    // check picks out the menus.
    if (event->type() == QEvent::Show && qobject_cast<QMenu*>(watched) != nullptr) {
      opened = true;
      // The close is queued, since the menu is still in the middle of being shown. It runs once
      // the menu's own event loop takes over, and that lets a blocking menu return.
      QMetaObject::invokeMethod(watched, "close", Qt::QueuedConnection);
    }
    // Lets the event go on, so that the menu behaves as it would without the filter.
    return false;
  }
};

// True when a right click on the control under the point opens a pop-up menu.
bool RightClickOpensAMenu(QWidget& window, QPoint inWindow) {
  // Has to be installed before the click, because a menu can open and block while the click is
  // still being delivered.
  MenuCloser closer;
  qApp->installEventFilter(&closer);
  // Platforms differ in whether the press or the release asks for a context menu, so both are
  // sent.
  QTest::mousePress(window.windowHandle(), Qt::RightButton, {}, inWindow);
  QTest::mouseRelease(window.windowHandle(), Qt::RightButton, {}, inWindow);
  // Whatever the click posted (a context menu event) is delivered before the answer is read.
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  qApp->removeEventFilter(&closer);
  return closer.opened;
}

TEST(InventoryElement, NoContextMenuOnTheEntryElementsLabelsAndMenusInAnyMode) {
  {
    // The check itself sees the menu a plain entry field shows.
    QWidget window;
    // Without this, the expectations below would also pass if the helper could not detect a menu.
    // The point (30, 20) lies inside the field, which covers 10 to 110 across and 10 to 34 down.
    QLineEdit plain(&window);
    plain.setGeometry(10, 10, 100, 24);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(RightClickOpensAMenu(window, {30, 20}));
  }
  for (const int mode : {int(inventory::mdDesign), int(inventory::mdAdd), int(inventory::mdView)}) {
    for (const ElementClass c : {ElementClass::Text, ElementClass::Money, ElementClass::Qty, ElementClass::Date,
                                 ElementClass::Time, ElementClass::Memo, ElementClass::Label, ElementClass::Menu}) {
      SCOPED_TRACE(ClassName(c) + " in mode " + std::to_string(mode));
      FakeFormHost host;
      InventoryElement& element = MakeElement(host, c, mode, 24, 40);
      ShowForm(host);
      // Ten pixels in from the corner still falls inside the smallest element here, the label of
      // 65 by 16.
      EXPECT_FALSE(RightClickOpensAMenu(host.FormWidget(), element.Widget().geometry().topLeft() + QPoint(10, 10)));
    }
  }
}

TEST(InventoryElement, NoContextMenuOnADesignDropDownAfterItsSetupDialog) {
  FakeFormHost host;
  InventoryElement& combo = MakeElement(host, ElementClass::ComboBox, inventory::mdDesign, 24, 40);
  ShowForm(host);
  EXPECT_FALSE(RightClickOpensAMenu(host.FormWidget(), combo.Widget().geometry().topLeft() + QPoint(10, 10)));
  // One setup request shows that the right click did reach the drop-down, so the absence of a menu
  // means something.
  EXPECT_EQ(host.setups.size(), 1u);
}

TEST(InventoryElement, ADoubleClickOnTheRecordPictureOpensTheViewer) {
  FakeFormHost host;
  auto& picture = host.Add<TInventoryPictureP>(inventory::mdView, 116, 174, 8, 8, "Picture 2");
  // The record picture stays outside the tab sequence, unlike the design picture, which answers
  // with its menu's order.
  EXPECT_EQ(picture.TabOrder(), -1);
  // Sent straight to the control, so the form need not be shown.
  QTest::mouseDClick(&picture, Qt::LeftButton);
  EXPECT_EQ(host.viewerOpenings, 1);
  QImage red(40, 20, QImage::Format_RGB32);
  red.fill(Qt::red);
  picture.ShowPicture(red);
  ASSERT_FALSE(picture.pixmap().isNull());
  // The picture is scaled to fit 174 by 116 with its proportions kept. The width sets the limit:
  // 174 / 40 = 4.35, and 20 * 4.35 = 87.
  EXPECT_EQ(picture.pixmap().size(), QSize(174, 87));
  picture.FillWhite();
  // Blanking drops the pixmap altogether and does not put a white one in its place.
  EXPECT_TRUE(picture.pixmap().isNull());
}

}  // namespace
}  // namespace designer
