/*
 * Runs the mouse work of design mode on the inventory form. Placing goes from ArmElement through
 * MouseMove, which shows the outline, to MousePress and PlaceElement, which creates the element
 * and opens its setup dialog. Dragging goes from BeginMove through MouseMove to MouseRelease and
 * FinishMove. Both share armedKind_, armed_, moving_ and placingBlocked_, so ResetState clears
 * them together with the selection whenever a design starts, is cleared or closes.
 */
#include "designer/DesignSurface.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>

#include "designer/ComponentSetup.h"
#include "designer/DesignGeometry.h"
#include "designer/DesignGrid.h"
#include "designer/DesignPainting.h"
#include "designer/ElementDeletion.h"
#include "designer/ElementFactory.h"
#include "designer/ElementPlacing.h"
#include "designer/FormGeometry.h"
#include "designer/Inventory.h"
#include "designer/InventoryButton.h"
#include "designer/InventoryComboBox.h"
#include "designer/InventoryLabel.h"
#include "designer/InventoryMenu.h"
#include "designer/InventoryPicture.h"
#include "designer/MainWindowLink.h"
#include "designer/PrimaryScreen.h"
#include "inventory/DesignModel.h"
#include "platform/MessageService.h"
#include "platform/PendingEvents.h"

namespace designer {

DesignSurface::DesignSurface(TfrmInventory& form, TfrmCSetup& setup) : form_(form), setup_(setup), outline_(form) {}

// A drag cut short would leave the mouse grabbed by the form, so the form must still exist here.
DesignSurface::~DesignSurface() {
  if (moving_) form_.releaseMouse();
}

void DesignSurface::ResetState() {
  // moving_ is the record that the form holds the mouse, so it is tested before it is cleared.
  if (moving_) form_.releaseMouse();
  armedKind_ = 0;
  armed_ = false;
  moving_ = false;
  placingBlocked_ = false;
  outline_.Remove();
  Select(nullptr);
}

void DesignSurface::Select(InventoryElement* element) {
  selected_ = element;
  selectedWidget_ = element != nullptr ? &element->Widget() : nullptr;
}

// --- starting a design ---

void DesignSurface::SizeAndPlaceForm() {
  // Size limits still set on the form would hold back the resize below.
  form_.setMinimumSize(0, 0);
  form_.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  const QRect place = FormGeometry::Place(inventory::mdDesign, PrimaryScreenSize(), form_.Main().MainWindowHeight(),
                                          std::nullopt, form_.size());
  // The sizes are the window's outer ones; its frame is known once it is on screen.
  const QSize frame = form_.frameGeometry().size() - form_.size();
  form_.move(place.topLeft());
  // move takes the outer corner but resize the client size: an outer width of 994 with 16 pixels
  // of frame needs a client width of 978.
  form_.resize(place.size() - frame);
}

void DesignSurface::ShowForm() {
  // The placing outline follows the mouse before any button is pressed.
  form_.setMouseTracking(true);
  SizeAndPlaceForm();
  form_.show();
  // The second call can subtract the real frame. The button places and the caption also read the
  // outer size, so they follow it.
  SizeAndPlaceForm();
  PlaceButtons();
  UpdateCaption();
  form_.update();
  form_.raise();
  form_.activateWindow();
}

void DesignSurface::StartBlankDesign() {
  ResetState();
  SizeAndPlaceForm();
  UpdateCaption();
  form_.SetHasPicture(false);
  using P = ElementPlacing;
  // The place (1, 1) is provisional: PlaceButtons, called by ShowForm, moves both buttons. It does
  // nothing until both are registered with the form, so that comes first.
  auto& save = form_.CreateElement<TInventoryButton>(inventory::mdDesign, P::kButtonHeight, P::kButtonWidth, 1, 1,
                                                     QStringLiteral("Save"));
  form_.SetSaveButton(&save);
  auto& cancel = form_.CreateElement<TInventoryButton>(inventory::mdDesign, P::kButtonHeight, P::kButtonWidth, 1, 1,
                                                       QStringLiteral("Cancel"));
  form_.SetCancelButton(&cancel);
  ShowForm();
}

void DesignSurface::TemplateLoaded() {
  ResetState();
  ShowForm();
  // The first input element in tab order takes the focus.
  const TabOrderModel& order = form_.TabOrders();
  // The outer loop follows the tab sequence, so the first match is the earliest in it, whatever
  // the list order. Without a match the focus stays where it is.
  for (int position = 0; position < order.Count(); ++position) {
    QWidget* widget = order.At(position);
    for (const auto& element : form_.ElementList()) {
      if (&element->Widget() == widget && inventory::HasColumn(element->Kind())) {
        widget->setFocus(Qt::OtherFocusReason);
        return;
      }
    }
  }
}

// --- the mouse on the form ---

bool DesignSurface::MousePress(QMouseEvent& event) {
  if (event.button() != Qt::LeftButton) return true;
  // A drag is tested first, so a left press during it cannot place anything.
  if (moving_) {
    FormLeftPress();
  } else if (armedKind_ != 0 && !placingBlocked_) {
    PlaceElement(event.position().toPoint().x(), event.position().toPoint().y());
    armedKind_ = 0;
  }
  return true;
}

void DesignSurface::FormLeftPress() {
  outline_.Remove();
  // BeginMove leaves the dragged element's kind in armedKind_, even after the drop. This flag
  // stops the next press on the form from placing a new element of that kind; ArmElement lifts it.
  placingBlocked_ = true;
}

bool DesignSurface::MouseMove(QMouseEvent& event) {
  const QPoint at = event.position().toPoint();
  if (armed_) {
    ShowOutline(at, ElementPlacing::PlacingOutline(armedKind_));
  } else if (moving_) {
    if (InventoryElement* element = SelectedElement()) {
      ShowOutline(at, ElementPlacing::DragOutline(element->Kind(), element->Extent()));
      platform::ProcessPendingEvents();
    }
  }
  return true;
}

bool DesignSurface::MouseRelease(QMouseEvent& event) {
  // Releasing any other button leaves the drag running.
  if (!moving_ || (event.button() != Qt::LeftButton && event.button() != Qt::RightButton)) return true;
  // Snapping comes first; the limits of KeepInside are grid multiples themselves, so the result
  // stays on the grid. An x of 103 snaps to 104 and, in a client area 100 wide, ends at 88.
  const QPoint to = DesignGrid::KeepInside(DesignGrid::SnapToGrid(event.position().toPoint()), form_.size());
  FinishMove(to.x(), to.y());
  form_.update();
  outline_.Remove();
  // The selection outlives the drop, so the moved element keeps its dashed frame and is the one
  // DeleteSelectedElement acts on.
  moving_ = false;
  if (TInventoryButton* cancel = form_.CancelButton()) cancel->setFocus(Qt::OtherFocusReason);
  return true;
}

void DesignSurface::ShowOutline(QPoint at, QSize size) {
  // A size with no width or height means there is no outline to show.
  if (size.isEmpty()) return;
  outline_.ShowAt(QRect(at, size));
}

// --- arming and placing ---

void DesignSurface::ArmElement(int kind) {
  placingBlocked_ = false;
  armedKind_ = kind;
  armed_ = true;
  outline_.Remove();
}

void DesignSurface::PlaceElement(int x, int y) {
  const QPoint at = DesignGrid::SnapToGrid({x, y});
  outline_.Remove();
  armed_ = false;
  const std::optional<ElementPlacing::Creation> creation = ElementPlacing::CreationFor(armedKind_);
  // A second picture is refused before its label or control exists, so nothing has to be undone. A
  // kind without a creation entry ends the placing silently.
  if (creation && creation->elementKind == inventory::ekPicture && form_.HasPicture()) {
    platform::Messages().ShowMessage(QStringLiteral("Only one Picture element is allowed."));
  } else if (creation) {
    InventoryElement& element = CreatePlacedElement(at.x(), at.y());
    // The point is the element's corner in form coordinates, taken as a screen point.
    setup_.Open(element, element.BottomRight());
  }
  armedKind_ = 0;
  // A newly placed element is not left selected, whether or not its setup was saved.
  Select(nullptr);
  form_.update();
}

InventoryElement& DesignSurface::CreatePlacedElement(int x, int y) {
  using P = ElementPlacing;
  // Dereferenced untested: PlaceElement has already found an entry for the same armedKind_, and
  // any other caller must do so too.
  const P::Creation creation = *P::CreationFor(armedKind_);
  // The element count is taken before the label joins the list, and label and element share the
  // resulting name.
  const QString name = P::NameFor(armedKind_, static_cast<int>(form_.ElementList().size()));
  // The label takes the pressed point and the element goes kLabelGap below it. Making the label
  // first puts it ahead of its element in the tab sequence, as when a definition is loaded.
  auto& label = form_.CreateElement<TInventoryLabel>(inventory::mdDesign, P::kLabelHeight, P::kLabelWidth, x, y, name);
  const QPoint at(x, y + P::kLabelGap);
  ElementFactory factory(form_);
  InventoryElement* element = nullptr;
  if (creation.elementKind == inventory::ekPicture) {
    element = &factory.CreateDesignPicture(inventory::mdDesign, at, name);
  } else {
    element = factory.CreateField(creation.elementKind, inventory::mdDesign, QRect(at, creation.size),
                                  creation.fieldLength, name);
    if (creation.elementKind == inventory::ekDropDown) {
      // armedKind_ still holds the particular list kind here; the next line replaces it with the
      // general drop-down kind, so the order matters.
      static_cast<TInventoryComboBox*>(element)->SetListKind(armedKind_);
      armedKind_ = inventory::ekDropDown;
    }
  }
  element->AttachLabel(&label);
  return *element;
}

// --- dragging ---

void DesignSurface::BeginMove(InventoryElement& element) {
  if (!inventory::IsDesignMode(form_.FormMode())) return;
  Select(&element);
  armedKind_ = element.Kind();
  // A press on an element ends an armed placing: the element is dragged instead.
  armed_ = false;
  // The drag starts with the element's top-left at the pointer.
  QCursor::setPos(form_.mapToGlobal(element.TopLeft() + QPoint(0, -2)));
  moving_ = true;
  FormLeftPress();
  // The press goes on to the element's control; the form takes the drag's moves and release.
  form_.grabMouse();
  form_.update();
  platform::ProcessPendingEvents();
}

// Gives back the mouse taken by BeginMove even when the selected element no longer exists; only
// the move itself depends on it.
void DesignSurface::FinishMove(int x, int y) {
  if (InventoryElement* element = SelectedElement()) {
    element->MoveTo(x, y);
    element->Widget().show();
  }
  form_.update();
  outline_.Remove();
  form_.releaseMouse();
}

// --- setting up and deleting ---

void DesignSurface::OpenSetupDialog(InventoryElement& element, QPoint screenPoint) {
  if (!inventory::IsDesignMode(form_.FormMode())) return;
  setup_.Open(element, screenPoint);
  form_.update();
}

void DesignSurface::DeleteSelectedElement() {
  // Narrower than the IsDesignMode test used for moving and setup: only mdDesign itself allows
  // deletion.
  if (form_.FormMode() != inventory::mdDesign) return;
  InventoryElement* element = SelectedElement();
  // A missing selection is passed as nullopt. The code below dereferences element, so Refusal must
  // return a text for that case.
  const std::optional<QString> refusal =
      ElementDeletion::Refusal(element != nullptr ? std::optional<int>(element->Kind()) : std::nullopt);
  if (refusal) {
    platform::Messages().ShowMessage(*refusal);
    // A refused element also loses its selection, so the frame around it disappears.
    if (element != nullptr) {
      Select(nullptr);
      form_.update();
    }
    return;
  }
  if (!platform::Messages().AskYesNo(QString::fromLatin1(ElementDeletion::kQuestionTitle),
                                     ElementDeletion::Question(element->ElementName())))
    return;
  // Asked before RemoveElement, since the element is gone afterwards. Clearing the flag lets a new
  // picture be placed.
  const bool picture = dynamic_cast<TInventoryPicture*>(element) != nullptr;
  RemoveElement(*element);
  if (picture) form_.SetHasPicture(false);
}

void DesignSurface::RemoveElement(InventoryElement& element) {
  // The links are read first because they cannot be reached once the element is freed. Its label
  // and picture menu go with it, so neither stays behind without an owner.
  TInventoryLabel* label = element.AttachedLabel();
  auto* picture = dynamic_cast<TInventoryPicture*>(&element);
  TInventoryMenu* menu = picture != nullptr ? picture->PictureMenu() : nullptr;
  form_.FreeElement(element);
  if (label != nullptr) form_.FreeElement(*label);
  if (menu != nullptr) form_.FreeElement(*menu);
  // Drops the pointer to the freed element before the next paint asks for the selection.
  Select(nullptr);
  form_.update();
}

void DesignSurface::ElementsCleared() { ResetState(); }

void DesignSurface::Closed() { ResetState(); }

// --- the window ---

void DesignSurface::PlaceButtons() {
  TInventoryButton* save = form_.SaveButton();
  TInventoryButton* cancel = form_.CancelButton();
  // StartBlankDesign sizes the form before it makes the buttons, so there may be nothing to place
  // yet.
  if (save == nullptr || cancel == nullptr) return;
  const DesignGeometry::ButtonPlaces places =
      DesignGeometry::PlaceButtons(form_.frameGeometry().size(), form_.size(), save->size(), cancel->size());
  save->MoveTo(places.save.x(), places.save.y());
  cancel->MoveTo(places.cancel.x(), places.cancel.y());
}

void DesignSurface::UpdateCaption() { form_.setWindowTitle(DesignGeometry::Caption(form_.frameGeometry().size())); }

void DesignSurface::Resized() {
  PlaceButtons();
  UpdateCaption();
  // The outline covers the whole client area, so it has to grow and shrink with the form.
  if (outline_.Showing()) outline_.setGeometry(form_.rect());
}

void DesignSurface::Paint(QPainter& painter) {
  // The outer size is at least the client size, so the dots reach every edge. The selection is
  // painted last and lies over dots and picture frames.
  DesignPainting::PaintGrid(painter, form_.frameGeometry().size(), DesignGrid::kGridStep);
  DesignPainting::PaintPictureFrames(painter, form_.ElementList());
  if (InventoryElement* element = SelectedElement()) DesignPainting::PaintSelection(painter, *element);
}

}  // namespace designer
