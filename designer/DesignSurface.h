// Design mode of the inventory form: the form as a drawing surface on which a person places,
// drags, sets up and deletes elements.
//
// State, beside the form's own (mode, elements, Save and Cancel, has-picture and has-drop-down):
//   - ArmedKind: the kind armed for placing by an element button, or the kind of the element last
//     dragged; 0 for none. "armed" says a press on the form is awaited to place it.
//   - moving: an element is being dragged; the form holds the mouse until it is released.
//   - placing blocked: set when a drag begins and cleared by the next arming, so a press on the
//     empty form after a drag never places a copy of the dragged element.
//   - the selected element: the one last pressed, which "Delete" deletes and a dashed frame marks.
#pragma once

#include <QPoint>
#include <QPointer>
#include <QSize>

#include "designer/InventoryFormRoles.h"
#include "designer/MoveOutline.h"

namespace designer {

class TfrmCSetup;
class TfrmInventory;

class DesignSurface : public InventoryDesignRole {
 public:
  DesignSurface(TfrmInventory& form, TfrmCSetup& setup);
  ~DesignSurface() override;

  // --- InventoryFormRole ---
  bool MousePress(QMouseEvent& event) override;
  bool MouseMove(QMouseEvent& event) override;
  bool MouseRelease(QMouseEvent& event) override;
  void Paint(QPainter& painter) override;
  void Resized() override;
  void Closed() override;

  // --- InventoryDesignRole ---
  void StartBlankDesign() override;
  void TemplateLoaded() override;
  void BeginMove(InventoryElement& element) override;
  void OpenSetupDialog(InventoryElement& element, QPoint screenPoint) override;
  void ElementsCleared() override;
  void ArmElement(int kind) override;
  void DeleteSelectedElement() override;

  // Creates the armed kind's element at the grid point nearest (x, y) and opens its setup.
  void PlaceElement(int x, int y);
  // Moves the dragged element alone to (x, y) and ends the drag.
  void FinishMove(int x, int y);
  // Frees an element with its label (and a picture's menu).
  void RemoveElement(InventoryElement& element);
  // Save at the bottom right, Cancel to its left.
  void PlaceButtons();
  void UpdateCaption();

  int ArmedKind() const { return armedKind_; }
  bool Armed() const { return armed_; }
  bool Moving() const { return moving_; }
  bool PlacingBlocked() const { return placingBlocked_; }
  InventoryElement* SelectedElement() const { return selectedWidget_ ? selected_ : nullptr; }
  const MoveOutline& Outline() const { return outline_; }

 private:
  // A left press on the form while an element is dragged: a fresh outline, and no placing until
  // the next arming.
  void FormLeftPress();
  InventoryElement& CreatePlacedElement(int x, int y);
  void Select(InventoryElement* element);
  void ResetState();
  void ShowOutline(QPoint at, QSize size);
  void SizeAndPlaceForm();
  void ShowForm();

  TfrmInventory& form_;
  TfrmCSetup& setup_;
  MoveOutline outline_;
  int armedKind_ = 0;
  bool armed_ = false;
  bool moving_ = false;
  bool placingBlocked_ = false;
  InventoryElement* selected_ = nullptr;
  QPointer<QWidget> selectedWidget_;
};

}  // namespace designer
