/*
 * Drives design mode with mouse events on a shown form and checks the elements, messages and
 * painted pixels that result. Each test starts from a blank design whose first two elements are
 * the Save and Cancel buttons; placing adds a label, then the element, and for a picture its menu
 * as well. Tests find elements by their index in that order. Handlers for modal dialogs and
 * answers to questions have to be set up before the press or call that needs them, because a modal
 * dialog holds up the test until it is closed.
 */
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>

#include "DesignFixture.h"
#include "designer/DesignGrid.h"
#include "designer/DesignPainting.h"
#include "designer/DesignSurface.h"
#include "designer/InventoryComboBox.h"
#include "designer/InventoryDateField.h"
#include "designer/InventoryMemo.h"
#include "designer/InventoryMenu.h"
#include "designer/InventoryMoneyField.h"
#include "designer/InventoryPicture.h"
#include "designer/InventoryQtyField.h"
#include "designer/InventoryTextField.h"
#include "designer/InventoryTimeField.h"
#include "inventory/ElementKind.h"

namespace designer {
namespace {

using testing::DesignFixture;

class DesignSurfaceTest : public DesignFixture {
 protected:
  void SetUp() override { StartBlank(); }

  // Selects an element as a person does: a press on it, released where it already is.
  void Select(const InventoryElement& element) {
    // A release puts the element's top left corner at the mouse, whatever part of it was pressed.
    // Releasing at the present corner therefore leaves an element on the grid where it is and only
    // selects it.
    const QPoint stay = element.TopLeft();
    Press(element.Widget().geometry().center());
    Release(stay);
  }

  size_t Count() const { return form.ElementList().size(); }
  InventoryElement& At(size_t i) const { return *form.ElementList()[i]; }
  static QSize Screen() { return QGuiApplication::primaryScreen()->geometry().size(); }

  // Lines and grid dots are told from the background by a grey value under 64 on a scale of 0 to
  // 255.
  static bool Dark(const QImage& image, int x, int y) { return qGray(image.pixel(x, y)) < 64; }

  // What the window shows: its backing store once pending paints are done, not a fresh rendering,
  // so pixels a repaint missed stay visible.
  QImage Shown() {
    // Deliver what is queued, then the window's own update request, which paints the dirty
    // regions into the backing store as the window system's next frame would.
    QCoreApplication::sendPostedEvents();
    QEvent paintNow(QEvent::UpdateRequest);
    QCoreApplication::sendEvent(form.windowHandle(), &paintNow);
    return form.screen()->grabWindow(form.winId()).toImage();
  }
};

TEST_F(DesignSurfaceTest, ABlankDesignFillsTheScreenWithItsButtonsAtTheBottomRight) {
  EXPECT_EQ(form.FormMode(), inventory::mdDesign);
  // The buttons are elements too and take indexes 0 and 1, so the first placed label is at 2 and
  // its field at 3.
  ASSERT_EQ(Count(), 2u);
  EXPECT_EQ(form.SaveButton(), &At(0));
  EXPECT_EQ(form.CancelButton(), &At(1));
  EXPECT_EQ(At(0).ElementName(), "Save");
  EXPECT_EQ(At(1).ElementName(), "Cancel");
  // Outer sizes: the window's frame included.
  const QSize outer(Screen().width() - 30, Screen().height() - 120 - 20);
  EXPECT_EQ(form.frameGeometry(), QRect(QPoint(1, 120), outer));
  // 75 is a margin of 10 plus the button's width of 65, and Cancel lies another 75 to the left.
  // The distances are measured from the outer size, not from the client area.
  EXPECT_EQ(form.SaveButton()->TopLeft(), QPoint(outer.width() - 75, outer.height() - 58));
  EXPECT_EQ(form.CancelButton()->TopLeft(), QPoint(outer.width() - 150, outer.height() - 58));
  EXPECT_EQ(
      form.windowTitle(),
      QStringLiteral("Design an Inventory    Current Width = %1   Height = %2").arg(outer.width()).arg(outer.height()));
}

TEST_F(DesignSurfaceTest, TheFirstTextElementIsTextField3WithItsLabel24PixelsAbove) {
  QPoint setupAt;
  InventoryElement* opened = nullptr;
  design->ArmElement(inventory::ekText);
  testsupport::WhenModal<TfrmCSetup>([&](TfrmCSetup& dialog) {
    setupAt = dialog.frameGeometry().topLeft();
    opened = dialog.Element();
    dialog.reject();
  });
  // The point is off the grid: 13 and 21 both leave a remainder of 5 and go up to 16 and 24. The
  // label takes that point and the field goes 24 below it, at 48.
  Press({13, 21});
  Release({13, 21});
  // Two buttons, the label and the field: rejecting the setup dialog does not take back the
  // placing.
  ASSERT_EQ(Count(), 4u);
  auto* label = dynamic_cast<TInventoryLabel*>(&At(2));
  auto* text = dynamic_cast<TInventoryTextField*>(&At(3));
  ASSERT_NE(label, nullptr);
  ASSERT_NE(text, nullptr);
  // The number in a new name is the element's index in the list, with buttons and labels counted,
  // so the first field is 3 and the next one 5.
  EXPECT_EQ(text->ElementName(), "Text Field 3");
  EXPECT_EQ(label->text(), "Text Field 3");
  EXPECT_EQ(text->AttachedLabel(), label);
  EXPECT_EQ(label->TopLeft(), QPoint(16, 24));
  EXPECT_EQ(label->Extent(), QSize(65, 16));
  EXPECT_EQ(text->TopLeft(), QPoint(16, 48));
  // The setup dialog opened for it at its corner, form coordinates taken as a screen point.
  EXPECT_EQ(opened, text);
  EXPECT_EQ(setupAt, QPoint(16 + 255, 48 + 24));
  // One placing uses up the arming, so a second press would not place another field.
  EXPECT_EQ(design->ArmedKind(), 0);
  EXPECT_FALSE(design->Armed());

  // Here both coordinates are half-way, with a remainder of 4, and go back: 12 to 8 and 300 to
  // 296.
  InventoryElement* second = Place(inventory::ekMoney, {12, 300});
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->ElementName(), "Money Field 5");
  EXPECT_EQ(second->AttachedLabel()->TopLeft(), QPoint(8, 296));
  EXPECT_EQ(second->TopLeft(), QPoint(8, 320));
}

TEST_F(DesignSurfaceTest, EachKindIsPlacedWithItsSizeAndLength) {
  // The armed kind and the element's own kind are kept apart because they can differ: arming the
  // months list gives an element of the general drop-down kind, already filled with its entries.
  struct Case {
    int armed;
    QPoint at;
    int kind;
    QSize extent;
    int length;
  } cases[] = {
      {inventory::ekText, {8, 8}, inventory::ekText, {255, 24}, 30},
      {inventory::ekMoney, {280, 8}, inventory::ekMoney, {76, 24}, 9},
      {inventory::ekQuantity, {400, 8}, inventory::ekQuantity, {51, 24}, 6},
      {inventory::ekDate, {8, 80}, inventory::ekDate, {130, 24}, 0},
      {inventory::ekTime, {160, 80}, inventory::ekTime, {130, 24}, 0},
      {inventory::ekMemo, {8, 152}, inventory::ekMemo, {210, 89}, 0},
      {inventory::ekDropDownMonths, {240, 152}, inventory::ekDropDown, {255, 24}, 30},
      {inventory::ekPicture, {520, 8}, inventory::ekPicture, {174, 116}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.armed);
    InventoryElement* element = Place(c.armed, c.at);
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->Kind(), c.kind);
    EXPECT_EQ(element->Extent(), c.extent);
    EXPECT_EQ(element->FieldLength(), c.length);
    // All the points in the table are on the grid, so the label lands exactly on the press and the
    // element 24 below it.
    EXPECT_EQ(element->TopLeft(), c.at + QPoint(0, 24));
    EXPECT_EQ(element->AttachedLabel()->TopLeft(), c.at);
  }
  // Two buttons and six pairs of label and field come first, so the drop-down's label is at 14 and
  // the drop-down at 15. The picture is then at 17 and its menu at 18.
  auto* dropDown = dynamic_cast<TInventoryComboBox*>(&At(15));
  ASSERT_NE(dropDown, nullptr);
  EXPECT_EQ(dropDown->ElementName(), "Months List 15");
  EXPECT_EQ(dropDown->currentText(), "Months List");
  EXPECT_EQ(dropDown->Items().size(), 12);
  EXPECT_TRUE(form.HasDropDown());
  auto* picture = dynamic_cast<TInventoryPicture*>(&At(17));
  ASSERT_NE(picture, nullptr);
  ASSERT_NE(picture->PictureMenu(), nullptr);
  EXPECT_EQ(&At(18), picture->PictureMenu());
  // The menu starts 122 below the picture's top, which is the picture's height of 116 and a gap of
  // 6.
  EXPECT_EQ(picture->PictureMenu()->TopLeft(), QPoint(520, 8 + 24 + 122));
  EXPECT_EQ(picture->PictureMenu()->Extent(), QSize(210, 57));
  EXPECT_EQ(picture->PictureMenu()->ElementName(), picture->ElementName());
  EXPECT_TRUE(form.HasPicture());
}

TEST_F(DesignSurfaceTest, ASecondPictureIsRefused) {
  ASSERT_NE(Place(inventory::ekPicture, {8, 8}), nullptr);
  const size_t count = Count();
  design->ArmElement(inventory::ekPicture);
  // No dialog handler is set up for this press, since the refusal comes as a message and no setup
  // dialog opens.
  Press({400, 8});
  Release({400, 8});
  // The refusal comes before anything is added, so no stray label is left either.
  EXPECT_EQ(Count(), count);
  ASSERT_EQ(messages->MessagesShown().size(), 1u);
  EXPECT_EQ(messages->MessagesShown()[0], "Only one Picture element is allowed.");
  EXPECT_EQ(design->ArmedKind(), 0);
  EXPECT_FALSE(design->Armed());
}

TEST_F(DesignSurfaceTest, DeletingAPictureRemovesItsLabelAndMenuAndAllowsANewPicture) {
  ASSERT_NE(Place(inventory::ekText, {8, 8}), nullptr);
  InventoryElement* picture = Place(inventory::ekPicture, {320, 8});
  ASSERT_NE(picture, nullptr);
  // Two buttons, the text field with its label, and the picture with its label and menu.
  ASSERT_EQ(Count(), 7u);
  Select(*picture);
  ASSERT_EQ(design->SelectedElement(), picture);
  // The answer has to be queued before the deletion, which asks its question and acts on the reply
  // within the same call.
  messages->QueueAnswer(true);
  design->DeleteSelectedElement();
  ASSERT_EQ(messages->QuestionsAsked().size(), 1u);
  EXPECT_EQ(messages->QuestionsAsked()[0].title, "Are You Sure?");
  EXPECT_EQ(messages->QuestionsAsked()[0].text, "You have requested to delete Picture 5.\nAre You Sure?");
  ASSERT_EQ(Count(), 4u);
  for (size_t i = 0; i < Count(); ++i) EXPECT_NE(At(i).Kind(), inventory::ekPictureMenu);
  EXPECT_FALSE(form.HasPicture());
  EXPECT_EQ(design->SelectedElement(), nullptr);
  // The form has to forget its picture along with the element; if it did not, this placing would
  // be refused as a second picture.
  EXPECT_NE(Place(inventory::ekPicture, {320, 8}), nullptr);
  EXPECT_TRUE(messages->MessagesShown().empty());
}

TEST_F(DesignSurfaceTest, DeleteRefusesNothingLabelsAndMenusAndKeepsAnElementOnNo) {
  InventoryElement* picture = Place(inventory::ekPicture, {8, 8});
  ASSERT_NE(picture, nullptr);
  InventoryElement* label = picture->AttachedLabel();
  InventoryElement* menu = static_cast<TInventoryPicture*>(picture)->PictureMenu();
  // Placing an element does not select it, so this first call finds nothing to delete.
  design->DeleteSelectedElement();
  Select(*label);
  design->DeleteSelectedElement();
  // A refused deletion also drops the selection, which is why the next element has to be selected
  // anew.
  EXPECT_EQ(design->SelectedElement(), nullptr);
  Select(*menu);
  design->DeleteSelectedElement();
  EXPECT_EQ(design->SelectedElement(), nullptr);
  const std::vector<QString> expected = {"No Element selected to delete.", "An Attached Label cannot be deleted.",
                                         "An Attached Menu cannot be deleted."};
  EXPECT_EQ(messages->MessagesShown(), expected);

  Select(*picture);
  messages->QueueAnswer(false);
  design->DeleteSelectedElement();
  // Still the two buttons, the picture, its label and its menu.
  EXPECT_EQ(Count(), 5u);
  EXPECT_TRUE(form.HasPicture());
}

TEST_F(DesignSurfaceTest, ADragMovesOnlyThePressedElementToTheGridPointOfTheRelease) {
  InventoryElement* picture = Place(inventory::ekPicture, {16, 16});
  ASSERT_NE(picture, nullptr);
  InventoryElement* label = picture->AttachedLabel();
  InventoryElement* menu = static_cast<TInventoryPicture*>(picture)->PictureMenu();
  // The releases are off the grid on purpose: 203 goes back to 200, 301 goes up to 304, and the
  // half-way values 300, 404 and 100 go back. The cases run on one form, so each starts from where
  // the one before left the elements.
  struct Case {
    InventoryElement* dragged;
    QPoint release;
    QPoint landed;
  } cases[] = {
      {picture, {203, 301}, {200, 304}},
      {label, {300, 21}, {296, 24}},
      {menu, {404, 100}, {400, 96}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dragged->ElementName().toStdString() + " " + std::to_string(c.dragged->Kind()));
    // The other positions are noted before the drag and compared after it, because a picture, its
    // label and its menu are attached to each other and yet have to move one at a time.
    std::vector<QPoint> others;
    for (size_t i = 0; i < Count(); ++i)
      if (&At(i) != c.dragged) others.push_back(At(i).TopLeft());
    Drag(*c.dragged, c.release);
    EXPECT_EQ(c.dragged->TopLeft(), c.landed);
    // The element keeps its own position beside the widget's, and a drag has to bring both to the
    // same point.
    EXPECT_EQ(c.dragged->Widget().pos(), c.landed);
    EXPECT_EQ(design->SelectedElement(), c.dragged);
    EXPECT_FALSE(design->Moving());
    EXPECT_FALSE(design->Outline().Showing());
    EXPECT_EQ(form.focusWidget(), form.CancelButton());
    std::vector<QPoint> after;
    for (size_t i = 0; i < Count(); ++i)
      if (&At(i) != c.dragged) after.push_back(At(i).TopLeft());
    EXPECT_EQ(after, others);
  }
}

TEST_F(DesignSurfaceTest, AfterADragAPressOnTheEmptyFormPlacesNothingUntilTheNextArming) {
  // This arming is replaced by the one inside Place, so the element that follows is a text field
  // and not a money field.
  design->ArmElement(inventory::ekMoney);
  InventoryElement* text = Place(inventory::ekText, {16, 16});
  ASSERT_NE(text, nullptr);
  Drag(*text, {200, 200});
  // A kind can still be read here although a press would place nothing. The block decides that, so
  // ArmedKind alone does not tell whether a press will place an element.
  EXPECT_EQ(design->ArmedKind(), inventory::ekText);
  EXPECT_TRUE(design->PlacingBlocked());
  const size_t count = Count();
  Press({400, 300});
  Release({400, 300});
  EXPECT_EQ(Count(), count);
  // Place arms a kind again, which lifts the block.
  EXPECT_NE(Place(inventory::ekMoney, {400, 300}), nullptr);
}

TEST_F(DesignSurfaceTest, APressOnAnElementWhileArmedDragsItAndPlacesNothing) {
  InventoryElement* text = Place(inventory::ekText, {16, 16});
  ASSERT_NE(text, nullptr);
  design->ArmElement(inventory::ekMemo);
  const size_t count = Count();
  Drag(*text, {96, 200});
  EXPECT_EQ(Count(), count);
  EXPECT_EQ(text->TopLeft(), QPoint(96, 200));
  // The drag has also ended the arming, so the memo is not placed by a later press.
  EXPECT_FALSE(design->Armed());
}

TEST_F(DesignSurfaceTest, TheOutlineFollowsTheMouseAndLeavesNothingBehind) {
  design->ArmElement(inventory::ekText);
  // The outline starts at the mouse itself and is not snapped. As 101 is not a multiple of 8, no
  // grid dot lies on that row or column, and a dark pixel found there later can only be left over
  // from the first outline.
  MoveMouse({101, 101});
  ASSERT_TRUE(design->Outline().Showing());
  EXPECT_EQ(design->Outline().Outline(), QRect(101, 101, 216, 50));
  QImage shot = Shown();
  ASSERT_FALSE(shot.isNull());
  EXPECT_TRUE(Dark(shot, 150, 101));
  MoveMouse({301, 253});
  EXPECT_EQ(design->Outline().Outline(), QRect(301, 253, 216, 50));
  shot = Shown();
  // Nothing of the first outline is left; the second one is there.
  for (int x = 101; x < 101 + 216; ++x) EXPECT_FALSE(Dark(shot, x, 101)) << x;
  for (int y = 102; y < 101 + 50; ++y) EXPECT_FALSE(Dark(shot, 101, y)) << y;
  EXPECT_TRUE(Dark(shot, 350, 253));
  // A width of 216 starting at 301 puts the right edge at 301 + 215.
  EXPECT_TRUE(Dark(shot, 301 + 215, 260));

  InventoryElement* text = Place(inventory::ekText, {301, 253});
  ASSERT_NE(text, nullptr);
  EXPECT_FALSE(design->Outline().Showing());

  // A drag's outline has the element's extent.
  const QPoint from = text->Widget().geometry().center();
  Press(from);
  MoveMouse({101, 101});
  EXPECT_EQ(design->Outline().Outline(), QRect(QPoint(101, 101), text->Extent()));
  Release({101, 101});
  EXPECT_FALSE(design->Outline().Showing());
}

TEST_F(DesignSurfaceTest, PaintsTheGridPictureFramesAndTheSelection) {
  InventoryElement* picture = Place(inventory::ekPicture, {200, 40});
  ASSERT_NE(picture, nullptr);
  InventoryElement* text = Place(inventory::ekText, {16, 320});
  ASSERT_NE(text, nullptr);
  Select(*text);
  form.repaint();
  const QImage shot = form.grab().toImage();
  // Grid dots every 8 pixels, nothing between them.
  for (const QPoint dot : {QPoint(0, 0), QPoint(8, 8), QPoint(64, 96), QPoint(152, 8)})
    EXPECT_TRUE(Dark(shot, dot.x(), dot.y()));
  // The point (9, 8) is right beside a dot, which shows that dots are one pixel wide.
  for (const QPoint gap : {QPoint(4, 4), QPoint(9, 8), QPoint(8, 13), QPoint(67, 99)})
    EXPECT_FALSE(Dark(shot, gap.x(), gap.y()));
  // Frames 2 pixels outside the picture and its menu, with a free pixel between.
  const QRect box = picture->Widget().geometry();
  // With the picture at (200, 64), the probe is at row 77 and column 198. Neither is a multiple of
  // 8, so a grid dot cannot pass for the frame.
  EXPECT_TRUE(Dark(shot, box.left() - 2, box.top() + 13));
  EXPECT_FALSE(Dark(shot, box.left() - 1, box.top() + 13));
  EXPECT_TRUE(Dark(shot, box.right() + 2, box.top() + 13));
  const QRect menu = static_cast<TInventoryPicture*>(picture)->PictureMenu()->geometry();
  EXPECT_TRUE(Dark(shot, menu.left() + 13, menu.bottom() + 2));
  // The dashed frame around the selected element and its label: dashes along each side.
  const QRect labelBox = text->AttachedLabel()->geometry();
  // The rectangle comes from the same function the painting code offers, so the test need not
  // repeat its margins.
  const QRect around = DesignPainting::SelectionAround(QRect(text->TopLeft(), text->Extent()), &labelBox);
  int top = 0, bottom = 0, left = 0, right = 0;
  for (int x = around.left() + 1; x < around.right(); ++x) {
    // Grid dots can lie in these columns and would be counted as dashes.
    if (x % 8 == 0) continue;
    top += Dark(shot, x, around.top());
    bottom += Dark(shot, x, around.bottom());
  }
  for (int y = around.top() + 1; y < around.bottom(); ++y) {
    if (y % 8 == 0) continue;
    left += Dark(shot, around.left(), y);
    right += Dark(shot, around.right(), y);
  }
  // Dark pixels are counted rather than probed one by one, so the test does not depend on where a
  // dash begins. The lower bounds prove that each side is drawn, and the upper bound that there
  // are gaps.
  EXPECT_GT(top, 20);
  EXPECT_GT(bottom, 20);
  EXPECT_GT(left, 5);
  EXPECT_GT(right, 5);
  // Dashed, not solid.
  EXPECT_LT(top, around.width() - 10);
}

TEST_F(DesignSurfaceTest, ResizingMovesTheButtonsToTheBottomRightAndUpdatesTheCaption) {
  form.resize(600, 400);
  // resize sets the client area, while the buttons and the caption go by the outer size, so that
  // is read back from the window.
  const QSize outer = form.frameGeometry().size();
  EXPECT_EQ(form.SaveButton()->TopLeft(), QPoint(outer.width() - 75, outer.height() - 58));
  EXPECT_EQ(form.SaveButton()->Widget().pos(), form.SaveButton()->TopLeft());
  EXPECT_EQ(form.CancelButton()->TopLeft(), QPoint(outer.width() - 150, outer.height() - 58));
  EXPECT_EQ(
      form.windowTitle(),
      QStringLiteral("Design an Inventory    Current Width = %1   Height = %2").arg(outer.width()).arg(outer.height()));
  // Never higher than the screen below the main window.
  form.resize(500, Screen().height() + 100);
  // On a screen 768 high this gives 648, however much more was asked for.
  EXPECT_EQ(form.frameGeometry().height(), Screen().height() - 120);
}

TEST_F(DesignSurfaceTest, ARightPressOpensTheSetupDialogBelowRightOfTheElement) {
  InventoryElement* dropDown = Place(inventory::ekDropDownDays, {16, 16});
  ASSERT_NE(dropDown, nullptr);
  auto* combo = static_cast<TInventoryComboBox*>(dropDown);
  // While this is armed, a press on the drop-down goes to the design surface to select or drag it,
  // instead of opening its list.
  EXPECT_TRUE(combo->PressInterceptionArmed());
  QPoint setupAt;
  testsupport::WhenModal<TfrmCSetup>([&](TfrmCSetup& dialog) {
    setupAt = dialog.frameGeometry().topLeft();
    QTest::mouseClick(&dialog.btnCancel(), Qt::LeftButton);
  });
  Press(dropDown->Widget().geometry().center(), Qt::RightButton);
  Release(dropDown->Widget().geometry().center(), Qt::RightButton);
  // The corner is offset by the form's place on the screen here, unlike for the dialog that opens
  // right after placing.
  EXPECT_EQ(setupAt, form.frameGeometry().topLeft() + dropDown->BottomRight());
  // Cancel armed the interception again: the next left press drags it, its list stays shut.
  EXPECT_TRUE(combo->PressInterceptionArmed());
  Drag(*dropDown, {96, 96});
  EXPECT_EQ(dropDown->TopLeft(), QPoint(96, 96));
  EXPECT_FALSE(combo->view()->isVisible());
}

TEST_F(DesignSurfaceTest, SaveAsksForTheNamingDialogAndCancelDiscardsTheDesign) {
  ASSERT_NE(Place(inventory::ekText, {16, 16}), nullptr);
  // The spy has to exist before the press, since it records only signals sent after it is made.
  QSignalSpy naming(&form, &TfrmInventory::NamingDialogRequested);
  const QPoint save = form.SaveButton()->Widget().geometry().center();
  Press(save);
  Release(save);
  EXPECT_EQ(naming.count(), 1);
  // Save only asks for a name; the design stays open until it is really saved.
  EXPECT_TRUE(form.isVisible());

  const QPoint cancel = form.CancelButton()->Widget().geometry().center();
  Press(cancel);
  Release(cancel);
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(form.FormMode(), inventory::mdNone);
  EXPECT_EQ(main.state, "closed");
}

TEST_F(DesignSurfaceTest, ASavedDesignOpensAgainFromItsTemplateInDesignMode) {
  InventoryElement* text = Place(inventory::ekText, {16, 16});
  ASSERT_NE(text, nullptr);
  ASSERT_NE(Place(inventory::ekDropDownMonths, {16, 96}), nullptr);
  // Saving under a name closes the form, so what opens next is built from the stored template and
  // not from what was on screen.
  ASSERT_EQ(form.SaveDesignAsInventory("Jugs"), inventory::SaveOutcome::Saved);
  EXPECT_FALSE(form.isVisible());

  ASSERT_TRUE(form.OpenTemplateForDesign("Jugs"));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
  EXPECT_EQ(form.FormMode(), inventory::mdDesign);
  EXPECT_EQ(main.state, "designing");
  EXPECT_TRUE(form.windowTitle().startsWith("Design an Inventory    Current Width = "));
  ASSERT_NE(form.SaveButton(), nullptr);
  EXPECT_EQ(form.frameGeometry().size(), QSize(Screen().width() - 30, Screen().height() - 140));
  EXPECT_EQ(form.SaveButton()->TopLeft(),
            QPoint(form.frameGeometry().width() - 75, form.frameGeometry().height() - 58));
  // The first input element in tab order has the focus, and the loaded elements are dragged as
  // placed ones are.
  InventoryElement* first = nullptr;
  // The field is looked up by kind because loading can change the order of the list; the design
  // has just one text field.
  for (const auto& element : form.ElementList())
    if (element->Kind() == inventory::ekText) first = element.get();
  ASSERT_NE(first, nullptr);
  // Loaded elements carry a mode of their own, although the form itself is in plain design mode,
  // and have to be draggable all the same.
  EXPECT_EQ(first->ElementMode(), inventory::mdDesignTemplate);
  EXPECT_TRUE(first->Widget().hasFocus());
  Drag(*first, {200, 200});
  EXPECT_EQ(first->TopLeft(), QPoint(200, 200));
  // When it was placed, the drop-down was the last element; after loading, two others follow it.
  auto* combo = dynamic_cast<TInventoryComboBox*>(&At(Count() - 3));
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->Items().size(), 12);
}

}  // namespace
}  // namespace designer
