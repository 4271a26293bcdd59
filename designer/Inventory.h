// TfrmInventory: the inventory form, created once at start and shown and hidden afterwards.
//
// It owns the element list (every element, label and button, in creation order), the form mode,
// the Save and Cancel buttons, the has-picture and has-drop-down flags and the names and folders
// of the open inventory. It loads a definition into elements (DefinitionLoader), takes a
// snapshot of its elements to save a design (DesignSnapshot), opens inventories and templates.
// What it does in design mode and in the record modes belongs to its two roles
// (InventoryFormRoles.h), which are installed after creation.
#pragma once

#include <QWidget>
#include <memory>
#include <string>
#include <vector>

#include "designer/InventoryElement.h"
#include "designer/InventoryFormHost.h"
#include "designer/InventoryFormRoles.h"
#include "designer/TabOrderModel.h"
#include "inventory/DesignModel.h"
#include "inventory/FormMode.h"
#include "inventory/InventoryCatalogue.h"

namespace designer {

class FormScroller;
class MainWindowLink;
class TInventoryButton;
class TInventoryPictureP;

class TfrmInventory : public QWidget, public InventoryFormHost {
  Q_OBJECT

 public:
  explicit TfrmInventory(MainWindowLink& main);
  ~TfrmInventory() override;

  void SetDesignRole(std::unique_ptr<InventoryDesignRole> role);
  void SetRecordRole(std::unique_ptr<InventoryRecordRole> role);
  InventoryDesignRole& DesignRole() { return *designRole_; }
  InventoryRecordRole& RecordRole() { return *recordRole_; }
  MainWindowLink& Main() { return main_; }

  int FormMode() const { return formMode_; }
  void SetFormMode(int mode) { formMode_ = mode; }

  // --- the element list ---
  const std::vector<std::unique_ptr<InventoryElement>>& ElementList() const { return elements_; }
  // Creates an element on this form and appends it to the list, which owns it.
  template <class Element, class... Args>
  Element& CreateElement(Args&&... args) {
    auto element = std::make_unique<Element>(*this, std::forward<Args>(args)...);
    Element& made = *element;
    elements_.push_back(std::move(element));
    WatchKeys(made);
    return made;
  }
  // Frees one element and takes it out of the list.
  void FreeElement(const InventoryElement& element);
  // Frees every element, empties the list and forgets the Save and Cancel buttons.
  void ClearElements();

  TInventoryButton* SaveButton() const { return saveButton_; }
  TInventoryButton* CancelButton() const { return cancelButton_; }
  // Makes a button the form's Save or Cancel button: its clicks go to the current role.
  void SetSaveButton(TInventoryButton* button);
  void SetCancelButton(TInventoryButton* button);
  TInventoryPictureP* PictureElement() const { return pictureElement_; }
  void SetPictureElement(TInventoryPictureP* picture) { pictureElement_ = picture; }

  bool HasPicture() const { return hasPicture_; }
  bool HasDropDown() const { return hasDropDown_; }
  void SetHasPicture(bool has) { hasPicture_ = has; }
  void SetHasDropDown(bool has) { hasDropDown_ = has; }

  const QString& InventoryName() const { return inventoryName_; }
  const std::string& InventoryFolder() const { return inventoryFolder_; }
  const std::string& ImagesFolder() const { return imagesFolder_; }

  // --- definitions, inventories and templates ---
  // Creates the form's elements from the connected folder's definition (fileName:
  // "InventoryDef.FF2") in the given mode; mode 2 loads for design and leaves the form in mode 1.
  bool LoadDefinition(const std::string& fileName, int mode);
  // Opens the inventory folder of that name in the given mode (4: records); false when its
  // folder cannot be connected or its definition read.
  bool OpenInventory(const QString& name, int mode);
  // Starts a blank design: design mode, no elements; the design role makes the buttons.
  void StartBlankDesign();
  // Loads the template of that name for design.
  bool OpenTemplateForDesign(const QString& name);
  // The current design as plain values, in element order.
  inventory::DesignModel TakeDesignSnapshot() const;
  // Saves the current design as an inventory and a template of that name; on success the form
  // closes, when the overwrite question is declined the focus goes to the Save button.
  inventory::SaveOutcome SaveDesignAsInventory(const QString& name);
  // Closes every open table and query, leaves the mode and closes the form: the design, or the
  // record work, is discarded.
  void CloseDiscarding();
  // Puts the record form at the screen's left with its top at top, as large as its layout or as
  // the room left on its screen allows; a layout larger than that room scrolls.
  void PlaceRecordForm(int top);
  const FormScroller& Scroller() const { return *scroller_; }
  // Fills a drop-down's items from its list table; false when the table cannot be opened.
  bool FillDropDown(TInventoryComboBox& element);

  // --- InventoryFormHost ---
  QWidget& FormWidget() override { return *this; }
  TabOrderModel& TabOrders() override { return tabOrders_; }
  void BeginMove(InventoryElement& element) override { designRole_->BeginMove(element); }
  void OpenSetupDialog(InventoryElement& element, QPoint screenPoint) override {
    designRole_->OpenSetupDialog(element, screenPoint);
  }
  bool AppendListItem(TInventoryComboBox& element, const QString& text) override;
  void OpenPictureViewer() override { recordRole_->OpenPictureViewer(); }

 signals:
  // The design's Save asks for the naming dialog.
  void NamingDialogRequested();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The role that serves the current mode.
  InventoryFormRole& ActiveRole();
  void SaveClicked();
  void CancelClicked();
  // The form sees the keys of an element before the element does.
  void WatchKeys(QWidget& widget);
  void SetInventoryNames(const QString& name, const std::string& folder);
  void MakeSizeable();

  MainWindowLink& main_;
  int formMode_ = inventory::mdNone;
  // Declared before the elements, so the tab sequence outlives them.
  TabOrderModel tabOrders_;
  std::vector<std::unique_ptr<InventoryElement>> elements_;
  TInventoryButton* saveButton_ = nullptr;
  TInventoryButton* cancelButton_ = nullptr;
  TInventoryPictureP* pictureElement_ = nullptr;
  bool hasPicture_ = false;
  bool hasDropDown_ = false;
  QString inventoryName_;
  std::string inventoryFolder_;
  std::string imagesFolder_;
  // The record modes' size as designed, before it is fitted to the screen.
  QSize layoutExtent_;
  std::unique_ptr<FormScroller> scroller_;
  std::unique_ptr<InventoryDesignRole> designRole_;
  std::unique_ptr<InventoryRecordRole> recordRole_;
};

}  // namespace designer
