// The two roles of the inventory form. The form owns the elements, the mode and the open
// inventory's names; what it does in design mode is the design role's, what it does in the record
// modes the record role's. The form hands each event on its own surface and each click of its Save
// and Cancel buttons to the role of its current mode. The defaults do nothing, so a form without a
// role installed still loads, shows and frees its elements.
#pragma once

#include <QPoint>
#include <QString>

class QKeyEvent;
class QMouseEvent;
class QPainter;

namespace designer {

class InventoryElement;
class TInventoryPictureP;

class InventoryFormRole {
 public:
  virtual ~InventoryFormRole() = default;

  // Events on the form's own surface (not on an element); true when taken.
  virtual bool MousePress(QMouseEvent&) { return false; }
  virtual bool MouseMove(QMouseEvent&) { return false; }
  virtual bool MouseRelease(QMouseEvent&) { return false; }
  // The form sees every key before the focused element.
  virtual bool KeyPress(QKeyEvent&) { return false; }
  // Drawn on the form's surface, under the elements.
  virtual void Paint(QPainter&) {}
  virtual void Resized() {}
  // The form was closed, in whatever way.
  virtual void Closed() {}
};

// Design mode: placing, dragging, setting up and deleting elements on the form as a surface.
class InventoryDesignRole : public InventoryFormRole {
 public:
  // A blank design: the form's mode is design, its elements are gone; the role makes the Save
  // and Cancel buttons, places them and shows the form.
  virtual void StartBlankDesign() {}
  // A template's elements were loaded for design (the form is in design mode); the role places
  // the buttons, shows the form and focuses the first element.
  virtual void TemplateLoaded() {}
  // An element's left press in design mode.
  virtual void BeginMove(InventoryElement&) {}
  // An element's right press in design mode: the setup dialog at a screen point.
  virtual void OpenSetupDialog(InventoryElement&, QPoint) {}
  // The elements were freed: nothing is selected or moving any more.
  virtual void ElementsCleared() {}
  // An element button (or the drop-down type dialog) arms a kind for placing.
  virtual void ArmElement(int) {}
  // The elements page's "Delete".
  virtual void DeleteSelectedElement() {}
};

// The record modes: adding, editing, viewing, deleting and picking records. (In design mode the
// form itself turns Save into the naming dialog and Cancel into discarding the design.)
class InventoryRecordRole : public InventoryFormRole {
 public:
  virtual void SaveClicked() {}
  virtual void CancelClicked() {}
  // Starts a record mode (3, 4, 5 or 27); false when it cannot start.
  virtual bool StartMode(int) { return false; }
  // An inventory was opened: no record and no picture is current.
  virtual void InventoryOpened() {}
  // A definition row put the form's own picture menu (its picture buttons) at this place.
  virtual void ShowPictureMenu(QPoint) {}
  virtual void HidePictureMenu() {}
  // The picture display was created from the definition; it shows the current picture.
  virtual void PictureDisplayCreated(TInventoryPictureP&) {}
  // A double-click on the picture display.
  virtual void OpenPictureViewer() {}
};

}  // namespace designer
