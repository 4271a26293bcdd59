// What every element of an inventory form keeps and does, whatever control it is built on.
//
// Each element class derives from its Qt control first and from this class second, and hands its
// own widget to this constructor. Creation ends with FinishCreation, which places the control on
// the form, gives it its tab position and installs the design-mode mouse handling on the control
// and every control inside it (a press on a date field's button is a press on the date field).
#pragma once

#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QString>
#include <memory>

class QEvent;
class QFocusEvent;
class QMouseEvent;
class QObject;
class QWidget;

namespace designer {

class InventoryFormHost;
class TInventoryLabel;

// The width an element of field length n takes (text, drop-down, money, quantity).
inline int WidthForFieldLength(int n) { return n * 85 / 10; }
// The entry limit for field length n; a length of 0 or less, as a hand-made definition might
// hold, limits nothing.
inline int MaxLengthForFieldLength(int n) { return n > 0 ? n : 32767; }

class InventoryElement {
 public:
  virtual ~InventoryElement();
  InventoryElement(const InventoryElement&) = delete;
  InventoryElement& operator=(const InventoryElement&) = delete;

  // The element kind code stored in the definition table.
  virtual int Kind() const = 0;

  QWidget& Widget() const { return widget_; }
  InventoryFormHost& Owner() const { return owner_; }
  int ElementMode() const { return elementMode_; }
  const QString& ElementName() const { return elementName_; }
  int FieldLength() const { return fieldLength_; }
  int XLoc() const { return xLoc_; }
  int YLoc() const { return yLoc_; }
  TInventoryLabel* AttachedLabel() const;

  // Moves the element alone (never its label) and lets pending paints through.
  virtual void MoveTo(int x, int y);
  QPoint TopLeft() const { return {xLoc_, yLoc_}; }
  QPoint BottomRight() const;
  virtual QSize Extent() const;

  // Renames the element; its attached label shows the new name.
  virtual void SetElementName(const QString& name);
  // Gives the element position n in the form's tab sequence and tells its label.
  virtual void SetElementTabOrder(int n);
  // The element's position in the tab sequence, or -1 for a control that has none.
  virtual int TabOrder() const;
  void AttachLabel(TInventoryLabel* label);

  // The point where a right press in design mode opens the setup dialog: the element's
  // bottom-right corner offset by the form's outer top-left.
  QPoint SetupDialogPoint() const;

 protected:
  InventoryElement(QWidget& self, InventoryFormHost& owner, int elementMode, const QString& name, int fieldLength);

  enum class DesignPress {
    MoveOrSetUp,       // left starts a move, right opens the setup dialog
    MoveOnly,          // left starts a move, right does nothing
    MoveAndKeepRight,  // as MoveOnly, and the right press never reaches the control
    SetUpOnly,         // left is the control's own, right opens the setup dialog
  };

  // Places the control at (left, top) with the given size, optionally as a tab stop and a member
  // of the form's tab sequence, shows it and installs the mouse handling.
  void FinishCreation(int left, int top, int width, int height, bool tabStop, bool windowed = true);

  // How a press in design mode is handled, and whether a right click's context menu is swallowed.
  virtual DesignPress PressHandling() const { return DesignPress::MoveOrSetUp; }
  virtual bool SwallowsContextMenu() const { return true; }
  // A mouse press or double-click on the element or a control inside it (watched); true
  // consumes it.
  virtual bool HandlePress(QObject& watched, const QMouseEvent& event);
  // The focus left the element or a control inside it.
  virtual void HandleFocusOut(const QFocusEvent&) {}

  bool InDesign() const;
  // Says, in the record modes, that what was typed does not fit this element, which takes what
  // "takes" describes: an entry is refused with a message, never cut without a word.
  void TellRefused(const QString& attempted, const QString& takes) const;
  // Keeps n as the field length and makes the control n * 85 / 10 pixels wide.
  void StoreFieldLengthAndWidth(int n);
  void StoreElementName(const QString& name) { elementName_ = name; }
  void OpenSetupDialog();

 private:
  class EventFilter;
  friend class EventFilter;
  bool FilterEvent(QObject& watched, QEvent& event);
  void WatchTree(QObject& object);

  QWidget& widget_;
  InventoryFormHost& owner_;
  const int elementMode_;
  QString elementName_;
  int fieldLength_;
  int xLoc_ = 0;
  int yLoc_ = 0;
  QPointer<TInventoryLabel> attachedLabel_;
  struct PressId {
    int type = 0;
    int button = 0;
    quint64 timestamp = 0;
    QPoint globalPosition;
    bool operator==(const PressId&) const = default;
  };
  PressId lastPress_;
  std::unique_ptr<EventFilter> filter_;
};

}  // namespace designer
