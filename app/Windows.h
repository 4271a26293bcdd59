// The program's windows: each made once at start, in a fixed order with the main window first,
// kept hidden until used, and reached through this one place.
#pragma once

#include <memory>

#include "app/AboutBox.h"
#include "app/EnterPressesButton.h"
#include "app/LoadInventory.h"
#include "app/LoadTemplate.h"
#include "app/Main.h"
#include "app/RecordReport.h"
#include "app/SaveInventory.h"
#include "designer/ComponentSetup.h"
#include "designer/Inventory.h"
#include "designer/SetDLType.h"
#include "find/Find.h"
#include "find/FoundPictures.h"
#include "find/GridReport.h"
#include "find/WhichReport.h"
#include "records/BulkLoadNote.h"
#include "records/BulkLoadPictures.h"
#include "records/FormPictures.h"
#include "records/ListMaint.h"
#include "records/LoadList.h"
#include "records/MyMessage.h"
#include "records/Picture.h"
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
  records::TfrmPicture& frmPicture() { return *frmPicture_; }
  records::TfrmMyMessage& frmMyMessage() { return *frmMyMessage_; }
  records::TfrmBulkLoadNote& frmBulkLoadNote() { return *frmBulkLoadNote_; }
  // The record's pictures on the inventory form: the picture panel and the picture store.
  records::FormPictures& Pictures() { return *pictures_; }
  records::BulkLoadPictures& BulkLoad() { return *bulkLoad_; }
  find::TfrmFind& frmFind() { return *frmFind_; }
  find::TfrmGridReport& frmGridReport() { return *frmGridReport_; }
  find::TfrmWhichReport& frmWhichReport() { return *frmWhichReport_; }
  find::TfrmFoundPictures& frmFoundPictures() { return *frmFoundPictures_; }
  // Several found records go to the grid, or to Which Report when they have pictures to show.
  void PresentFoundSet(ff::TDataSet& found, int mode);

 private:
  // "Add" opens the record form; "Edit", "View", "Delete" and "Reports" open the Find dialog.
  void StartRecordWork(const QString& button);
  // A button of the main window's "Inventory Elements" page.
  void ElementButtonPressed(const QString& button);
  // "Edit Dropdown List" picks a list; "Make" rebuilds the word index.
  void StartMaintenance(const QString& button);
  // A saved list reaches the drop-downs that show it at once.
  void RefillDropDowns(const QString& listName);
  // The picture viewer, the record form's picture panel and bulk load.
  void WirePictures();
  // The Find dialog and the lists of found records it hands several matches to.
  void WireFind();

  EnterPressesButton enterPressesButton_;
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
  std::unique_ptr<records::TfrmPicture> frmPicture_;
  std::unique_ptr<records::TfrmMyMessage> frmMyMessage_;
  std::unique_ptr<TAboutBox> aboutBox_;
  std::unique_ptr<records::TfrmBulkLoadNote> frmBulkLoadNote_;
  std::unique_ptr<records::FormPictures> pictures_;
  std::unique_ptr<records::BulkLoadPictures> bulkLoad_;
  std::unique_ptr<find::TfrmFind> frmFind_;
  std::unique_ptr<find::TfrmGridReport> frmGridReport_;
  std::unique_ptr<RecordFormReport> recordReport_;
  std::unique_ptr<find::TfrmFoundPictures> frmFoundPictures_;
  std::unique_ptr<find::TfrmWhichReport> frmWhichReport_;
};

}  // namespace app
