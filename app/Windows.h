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
#include "records/RecordController.h"
#include "designer/SetDLType.h"
#include "find/Find.h"
#include "find/GridReport.h"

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
  TfrmLoadInventory& frmLoadInventory() { return *frmLoadInventory_; }
  TfrmLoadTemplate& frmLoadTemplate() { return *frmLoadTemplate_; }
  TfrmSaveInventory& frmSaveInventory() { return *frmSaveInventory_; }
  TAboutBox& AboutBox() { return *aboutBox_; }
  find::TfrmFind& frmFind() { return *frmFind_; }
  find::TfrmGridReport& frmGridReport() { return *frmGridReport_; }

 private:
  // "Add" opens the record form; "Edit", "View", "Delete" and "Reports" open the Find dialog.
  void StartRecordWork(const QString& button);
  // A button of the main window's "Inventory Elements" page.
  void ElementButtonPressed(const QString& button);

  std::unique_ptr<TfrmMain> frmMain_;
  std::unique_ptr<designer::TfrmInventory> frmInventory_;
  records::RecordController* recordForm_ = nullptr;  // owned by the inventory form
  std::unique_ptr<designer::TfrmCSetup> frmCSetup_;
  std::unique_ptr<designer::TfrmSetDLType> frmSetDLType_;
  std::unique_ptr<TfrmLoadInventory> frmLoadInventory_;
  std::unique_ptr<TfrmLoadTemplate> frmLoadTemplate_;
  std::unique_ptr<TfrmSaveInventory> frmSaveInventory_;
  std::unique_ptr<TAboutBox> aboutBox_;
  std::unique_ptr<find::TfrmFind> frmFind_;
  std::unique_ptr<find::TfrmGridReport> frmGridReport_;
};

}  // namespace app
