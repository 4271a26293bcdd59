/*
 * Gives the form's elements their common behaviour: position, name, tab place, attached label and
 * the handling of events. A concrete element calls FinishCreation from its constructor; until then
 * no event is filtered and no tab place is taken. From then on FilterEvent sees events before the
 * control does and passes presses to HandlePress, which in design mode asks the owner for a move
 * or the setup dialog.
 */
#include "designer/InventoryElement.h"

#include <QAbstractButton>
#include <QChildEvent>
#include <QFocusEvent>
#include <QMouseEvent>
#include <QWidget>

#include "designer/InventoryFormHost.h"
#include "designer/InventoryLabel.h"
#include "designer/TabOrderModel.h"
#include "inventory/FormMode.h"
#include "platform/MessageService.h"
#include "platform/PendingEvents.h"

namespace designer {

// Sees the events of the element and of every control inside it before they do.
class InventoryElement::EventFilter : public QObject {
 public:
  explicit EventFilter(InventoryElement& element) : element_(element) {}
  bool eventFilter(QObject* watched, QEvent* event) override { return element_.FilterEvent(*watched, *event); }

 private:
  InventoryElement& element_;
};

InventoryElement::InventoryElement(QWidget& self, InventoryFormHost& owner, int elementMode, const QString& name,
                                   int fieldLength)
    : widget_(self),
      owner_(owner),
      elementMode_(elementMode),
      elementName_(name),
      fieldLength_(fieldLength),
      filter_(std::make_unique<EventFilter>(*this)) {}

// Defined here, where EventFilter is complete, as its unique_ptr needs. In a class that lists the
// widget base first, the filter is deleted while the widget still lives, and Qt drops a deleted
// filter by itself.
InventoryElement::~InventoryElement() = default;

TInventoryLabel* InventoryElement::AttachedLabel() const { return attachedLabel_.data(); }

// tabStop decides whether the control accepts focus, windowed whether it gets a place in the tab
// sequence.
void InventoryElement::FinishCreation(int left, int top, int width, int height, bool tabStop, bool windowed) {
  xLoc_ = left;
  yLoc_ = top;
  widget_.setGeometry(left, top, width, height);
  widget_.setFocusPolicy(tabStop ? Qt::StrongFocus : Qt::NoFocus);
  if (windowed) owner_.TabOrders().Append(widget_);
  WatchTree(widget_);
  widget_.show();
}

void InventoryElement::WatchTree(QObject& object) {
  // Installing the same filter again on an object only moves it to the front, so a child reached
  // twice is not filtered twice.
  object.installEventFilter(filter_.get());
  for (QObject* child : object.children()) {
    if (child->isWidgetType()) WatchTree(*child);
  }
}

bool InventoryElement::InDesign() const { return inventory::IsDesignMode(elementMode_); }

void InventoryElement::TellRefused(const QString& attempted, const QString& takes) const {
  if (InDesign()) return;
  // The three-argument arg() replaces all markers in one pass, so a "%2" in the typed text stays
  // as typed.
  platform::Messages().ShowMessage(
      QStringLiteral("\"%1\" does not fit %2, which takes %3.").arg(attempted, ElementName(), takes));
}

void InventoryElement::MoveTo(int x, int y) {
  xLoc_ = x;
  yLoc_ = y;
  widget_.move(x, y);
  widget_.update();
  // Handlers may run in this call, so the stored position is updated before it.
  platform::ProcessPendingEvents();
}

// Goes by Extent, which an element may override: a date field at 10, 20 with a kept size of 80 by
// 21 gives 90, 41, though its control is 104 by 24.
QPoint InventoryElement::BottomRight() const {
  const QSize extent = Extent();
  return {xLoc_ + extent.width(), yLoc_ + extent.height()};
}

void InventoryElement::StoreFieldLengthAndWidth(int n) {
  fieldLength_ = n;
  widget_.resize(WidthForFieldLength(n), widget_.height());
}

QSize InventoryElement::Extent() const { return widget_.size(); }

void InventoryElement::SetElementName(const QString& name) {
  elementName_ = name;
  if (attachedLabel_) attachedLabel_->SetElementName(name);
}

void InventoryElement::SetElementTabOrder(int n) {
  owner_.TabOrders().SetPosition(widget_, n);
  if (attachedLabel_) attachedLabel_->SetOwnerTabOrder(n);
}

int InventoryElement::TabOrder() const { return owner_.TabOrders().PositionOf(widget_); }

void InventoryElement::AttachLabel(TInventoryLabel* label) { attachedLabel_ = label; }

// For a top-level form x() and y() are the corner of its frame. A form at 100, 50 and an element
// ending at 90, 41 give 190, 91.
QPoint InventoryElement::SetupDialogPoint() const {
  const QWidget& form = owner_.FormWidget();
  return QPoint(form.x(), form.y()) + BottomRight();
}

void InventoryElement::OpenSetupDialog() { owner_.OpenSetupDialog(*this, SetupDialogPoint()); }

// True keeps the press from the control. A left press on a SetUpOnly element passes through, so
// the button still clicks.
bool InventoryElement::HandlePress(QObject& watched, const QMouseEvent& event) {
  if (!InDesign()) return false;
  const DesignPress handling = PressHandling();
  if (event.button() == Qt::LeftButton) {
    if (handling == DesignPress::SetUpOnly) return false;
    owner_.BeginMove(*this);
    // The press goes on to the control, but not to a helper button inside it (the date field's
    // calendar button): that would open its pop-up in the middle of a drag.
    return &watched != &widget_ && qobject_cast<QAbstractButton*>(&watched) != nullptr;
  }
  if (event.button() == Qt::RightButton) {
    // MoveAndKeepRight opens no dialog and swallows the press; the two kinds named here open it
    // and let the press go on.
    if (handling == DesignPress::MoveOrSetUp || handling == DesignPress::SetUpOnly) OpenSetupDialog();
    return handling == DesignPress::MoveAndKeepRight;
  }
  return false;
}

bool InventoryElement::FilterEvent(QObject& watched, QEvent& event) {
  switch (event.type()) {
    // A control may create inner widgets later, and these need the filter too. The child may still
    // be under construction, so only its widget type is asked for.
    case QEvent::ChildAdded: {
      QObject* child = static_cast<QChildEvent&>(event).child();
      if (child->isWidgetType()) WatchTree(*child);
      return false;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
      // A press the control inside ignores travels on to its parents as a copy; it is one press.
      const auto& press = static_cast<QMouseEvent&>(event);
      const PressId id{press.type(), static_cast<int>(press.button()), press.timestamp(),
                       press.globalPosition().toPoint()};
      // A double click has its own event type, so it differs from the press before it and is
      // handled as a new one.
      if (id == lastPress_) return false;
      lastPress_ = id;
      return HandlePress(watched, press);
    }
    case QEvent::MouseButtonRelease:
      return SwallowsContextMenu() && static_cast<QMouseEvent&>(event).button() == Qt::RightButton;
    case QEvent::ContextMenu:
      return SwallowsContextMenu();
    case QEvent::FocusOut:
      HandleFocusOut(static_cast<QFocusEvent&>(event));
      return false;
    default:
      return false;
  }
}

}  // namespace designer
