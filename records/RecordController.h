// The record form: what the inventory form does in the record modes. Installed on TfrmInventory as
// its record role, it fills the elements from one row of the Inventory table, writes them back,
// clears them and moves from row to row; the Find dialog, the found lists and the picture store
// call its operations.
//
// Every operation opens the Inventory table (along its "ID" index) when it needs it and closes it
// when done. Every post and delete goes through the word-indexed table, so the word index follows
// each change, and each runs as one transaction with its index updates (RecordChange).
#pragma once

#include <cstdint>
#include <functional>

#include "designer/InventoryFormRoles.h"
#include "records/ElementValues.h"
#include "records/RecordFormPeers.h"
#include "records/RecordKeys.h"
#include "records/RecordTable.h"

namespace inventory {
class InventoryDatabase;
}
namespace ff {
class TDataSet;
}
namespace designer {
class TfrmInventory;
}

namespace records {

class RecordController : public designer::InventoryRecordRole {
 public:
  explicit RecordController(designer::TfrmInventory& form);
  ~RecordController() override;

  // The windows built elsewhere; null puts back the default that does nothing.
  void SetFindDialog(FindDialogOpener* find);
  void SetReportPrinter(RecordReportPrinter* printer);
  void SetPictures(RecordPictures* pictures);
  FindDialogOpener& FindDialog() { return *find_; }

  int32_t CurrentRecordID() const { return currentRecordID_; }
  const ElementList& Elements() const;

  // --- starting a mode and showing records ---
  // Modes 3 (add: the form opens empty with the next ID reserved), 4, 5 and 27 (the first show
  // operation opens the form); false for any other mode, or when no ID can be reserved.
  bool StartMode(int mode) override;
  // Shows the record with this ID in the mode; false when there is none (the form then shows
  // no record).
  bool ShowRecord(int32_t id, int mode);
  // Loads the record into the elements without changing the mode, the caption or the window.
  bool LoadRecord(int32_t id);
  bool ShowFirstRecord(int mode);
  bool ShowLastRecord(int mode);
  // One record back or on in ID order, wrapping around; false when the current record is gone.
  bool ShowPriorRecord(int mode);
  bool ShowNextRecord(int mode);

  // The highest ID + 1, passing over every ID that has pictures (a dead draft's, say), so a new
  // record never takes pictures it was not given.
  int32_t GetNextRecordID();
  bool RecordExists(int32_t id) { return records_.RecordExists(id); }
  // The current row of a dataset into the elements; it becomes the current record.
  void ReadElementValues(ff::TDataSet& dataset);
  // Writes the elements into the Inventory table's row being inserted (with this ID, in Add
  // mode) or edited; false after a message when a value cannot be kept, and nothing written.
  bool WriteElementValues(int32_t id);
  void ClearElementValues();
  void FocusFirstElement();
  void SetModeControls();

  // Makes the word index afresh, with the progress window; errors go to the error display.
  void RebuildWordIndex();
  // From this many records on, making the index again after a change is announced first.
  static constexpr int64_t kQuietRemakeRecords = 5000;
  // The main window closes the inventory: the field-search result and the form close.
  void CloseRecordForm();

  // --- the buttons ---
  void OnSave();
  void OnCancel();
  // Asks, then deletes the current record in Delete mode; true when it was deleted.
  bool DeleteCurrentRecord();

  // --- InventoryRecordRole ---
  void SaveClicked() override { OnSave(); }
  void CancelClicked() override { OnCancel(); }
  bool KeyPress(QKeyEvent& event) override { return keys_.KeyPress(event); }
  void Closed() override;
  void InventoryOpened() override;
  // A frame two pixels outside the picture display.
  void Paint(QPainter& painter) override;
  void ShowPictureMenu(QPoint place) override { pictures_->PlacePanel(place.x(), place.y()); }
  void HidePictureMenu() override { pictures_->HidePanel(); }
  void PictureDisplayCreated(designer::TInventoryPictureP& display) override { pictures_->DisplayCreated(display); }
  void OpenPictureViewer() override { pictures_->OpenViewer(); }

  // Bulk load: appends the elements' values as a new record with the next ID, through the same
  // path as a save; the ID, or 0 when nothing was saved (after a message).
  int32_t AppendFormRecord();
  int64_t RecordCount();

 private:
  enum class Step { kFirst, kLast, kPrior, kNext };
  bool ShowStepped(Step step, int mode);
  void SaveNewRecordFromForm();
  // Appends the values as record id; id, or 0 when nothing was saved.
  int32_t SaveNewRecord(const std::vector<ColumnValue>& values, int32_t id);
  // Removes what a draft of a program that was killed left: its pictures would otherwise sit on
  // the disk for nothing, and be shown with whatever record took their ID.
  void RemoveDeadDraftPictures();
  bool SaveEditedRecord();
  // Takes the elements' values checked against the open table; shows the refusal and focuses
  // the element when one cannot be kept.
  bool TakeValues(std::vector<ColumnValue>& values);
  bool RebuildWordIndexShowingErrors();
  // After a change the index no longer lines up with: the make, announced when it will take a
  // while; a cancelled one leaves the old index, and the person is told so.
  void RemakeStaleIndex();
  // Runs a make again after a change as a long run, announced when it will take a while.
  void RunMakeAgain(const std::function<void()>& make);
  void EnterMode(int mode);
  void ShowNoRecord();
  // The caption's number is the record's place in ID order, so it never exceeds the count.
  void UpdateCaption(int64_t place, int64_t count);
  void ShowWindow();
  void EndRecordWork();
  inventory::InventoryDatabase& Data();

  designer::TfrmInventory& form_;
  RecordTable records_;
  RecordKeys keys_;
  int32_t currentRecordID_ = 0;
  // The shown record's place in ID order (1 is the first), 0 when none is shown.
  int64_t place_ = 0;
  FindDialogOpener noFind_;
  RecordReportPrinter noPrinter_;
  RecordPictures noPictures_;
  FindDialogOpener* find_ = &noFind_;
  RecordReportPrinter* printer_ = &noPrinter_;
  RecordPictures* pictures_ = &noPictures_;
};

}  // namespace records
