// The program's windows: each made once at start, in a fixed order with the main window first,
// kept hidden until used, and reached through this one place.
#pragma once

#include <memory>

#include "app/AboutBox.h"
#include "app/LoadInventory.h"
#include "app/LoadTemplate.h"
#include "app/Main.h"
#include "app/SaveInventory.h"
#include "designer/ComponentSetup.h"
#include "designer/Inventory.h"
#include "designer/SetDLType.h"
#include "records/ListMaint.h"
#include "records/LoadList.h"
#include "records/RecordController.h"

namespace app {

class AppWindows {
 public:
  // Creates every window in the program's order and wires the main window's requests to them.
  explicit AppWindows(const MainWindowOptions& options);
  ~AppWindows();
  AppWindows(const AppWindows&) = delete;
  AppWindows& operator=(const AppWindows&) = delete;

  TfrmMain& frmMain() { return *frmMain_; }
  designer::TfrmInventory& frmInventory() { return *frmInventory_; }
  // The inventory form's record role: the record modes' operations.
  records::RecordController& RecordForm() { return *recordForm_; }
  designer::TfrmCSetup& frmCSetup() { return *frmCSetup_; }
  designer::TfrmSetDLType& frmSetDLType() { return *frmSetDLType_; }
  records::TfrmListMaint& frmListMaint() { return *frmListMaint_; }
  TfrmLoadInventory& frmLoadInventory() { return *frmLoadInventory_; }
  records::TfrmLoadList& frmLoadList() { return *frmLoadList_; }
  TfrmLoadTemplate& frmLoadTemplate() { return *frmLoadTemplate_; }
  TfrmSaveInventory& frmSaveInventory() { return *frmSaveInventory_; }
  TAboutBox& AboutBox() { return *aboutBox_; }

 private:
  // "Add" opens the record form; "Edit", "View", "Delete" and "Reports" open the Find dialog.
  void StartRecordWork(const QString& button);
  // A button of the main window's "Inventory Elements" page.
  void ElementButtonPressed(const QString& button);
  // "Edit Dropdown List" picks a list; "Make" rebuilds the word index.
  void StartMaintenance(const QString& button);
  // A saved list reaches the drop-downs that show it at once.
  void RefillDropDowns(const QString& listName);

  std::unique_ptr<TfrmMain> frmMain_;
  std::unique_ptr<designer::TfrmInventory> frmInventory_;
  records::RecordController* recordForm_ = nullptr;  // owned by the inventory form
  std::unique_ptr<designer::TfrmCSetup> frmCSetup_;
  std::unique_ptr<designer::TfrmSetDLType> frmSetDLType_;
  std::unique_ptr<records::TfrmListMaint> frmListMaint_;
  std::unique_ptr<TfrmLoadInventory> frmLoadInventory_;
  std::unique_ptr<records::TfrmLoadList> frmLoadList_;
  std::unique_ptr<TfrmLoadTemplate> frmLoadTemplate_;
  std::unique_ptr<TfrmSaveInventory> frmSaveInventory_;
  std::unique_ptr<TAboutBox> aboutBox_;
};

}  // namespace app
