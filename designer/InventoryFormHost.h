// What an element needs from the inventory form it lives on. The form implements it; tests use a
// stand-in, so the elements can be exercised without the designer or the record form.
#pragma once

#include <QPoint>
#include <QString>

class QWidget;

namespace designer {

class InventoryElement;
class TInventoryComboBox;
class TabOrderModel;

class InventoryFormHost {
 public:
  virtual ~InventoryFormHost() = default;

  // The form's window: the parent of every element; its outer position places the setup dialog.
  virtual QWidget& FormWidget() = 0;
  // The form's tab sequence; every windowed element joins it when created.
  virtual TabOrderModel& TabOrders() = 0;

  // Design mode: a left press on an element starts dragging it. The press then goes on to the
  // element's control, so the form takes the mouse (grabMouse) to see the drag's moves and release.
  virtual void BeginMove(InventoryElement& element) = 0;
  // Design mode: a right press opens the setup dialog for the element at a screen point.
  virtual void OpenSetupDialog(InventoryElement& element, QPoint screenPoint) = 0;
  // Record modes: the user agreed to add a typed entry to a drop-down's list table.
  virtual bool AppendListItem(TInventoryComboBox& element, const QString& text) = 0;
  // Record modes: a double-click on the picture display opens the viewer on the current picture.
  virtual void OpenPictureViewer() = 0;
};

}  // namespace designer
