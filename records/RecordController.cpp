/*
 * Runs the record form: a mode is entered, a row of the Inventory table is read into the form's
 * elements, and a save or delete takes them back to the database. currentRecordID_ ties the steps
 * together; it names the record shown or, in Add mode, the ID reserved for the one being typed,
 * under which its pictures are already stored. Values are checked before a change begins, and
 * posts run through RecordChange, which rolls back on failure. When a change leaves the word index
 * out of step, the index is made again afterwards. Dialog, printer and picture calls go through
 * peers that are never null.
 */
#include "records/RecordController.h"

#include <QPainter>
#include <QStringList>
#include <optional>

#include "designer/Inventory.h"
#include "designer/InventoryButton.h"
#include "designer/InventoryPictureP.h"
#include "designer/LongRun.h"
#include "designer/MainWindowLink.h"
#include "inventory/DatabaseErrors.h"
#include "inventory/DraftPictures.h"
#include "inventory/ElementKind.h"
#include "inventory/FormMode.h"
#include "inventory/InventoryDatabase.h"
#include "inventory/RecordRemoval.h"
#include "platform/MessageService.h"
#include "platform/ProgramLog.h"
#include "platform/QtUserMessages.h"
#include "records/RecordChange.h"
#include "records/RecordModeControls.h"
#include "records/WordIndexRebuild.h"

namespace records {

using namespace designer;
using namespace inventory;

namespace {

// The controls FocusFirstElement may give the focus to.
bool TakesFirstFocus(int kind) {
  switch (kind) {
    case ekButton:
    case ekText:
    case ekMoney:
    case ekQuantity:
    case ekDate:
    case ekTime:
    case ekMemo:
    case ekDropDown:
    case ekPictureMenu:
      return true;
    default:
      return false;
  }
}

// The place in ID order of the row the table stands on, counted by stepping back to the first
// row; the table is left before its first row.
int64_t PlaceOfCurrentRow(ff::TffTable& table) {
  // Standing on the third row, the loop steps to the second and the first, counting to 3, and the
  // next step sets Bof and ends it. The cost grows with the place, and a caller that still needs
  // the row must read it first or locate it again.
  int64_t place = 1;
  for (table.Prior(); !table.Bof(); table.Prior()) ++place;
  return place;
}

}  // namespace

RecordController::RecordController(TfrmInventory& form)
    : form_(form), records_(form.Main().Data().rbfftCurInventory, platform::QtUserMessages()), keys_(form) {}

RecordController::~RecordController() = default;

// Null selects the built-in default, so find_ can be called without a check; the printer and the
// pictures work the same way.
void RecordController::SetFindDialog(FindDialogOpener* find) { find_ = find != nullptr ? find : &noFind_; }

void RecordController::SetReportPrinter(RecordReportPrinter* printer) {
  printer_ = printer != nullptr ? printer : &noPrinter_;
}

void RecordController::SetPictures(RecordPictures* pictures) {
  pictures_ = pictures != nullptr ? pictures : &noPictures_;
}

const ElementList& RecordController::Elements() const { return form_.ElementList(); }

inventory::InventoryDatabase& RecordController::Data() { return form_.Main().Data(); }

// ---------------------------------------------------------------------------------------------
// Modes and showing records

void RecordController::EnterMode(int mode) {
  // The mode is set first because SetModeControls reads it back from the form.
  form_.SetFormMode(mode);
  SetModeControls();
}

void RecordController::SetModeControls() {
  const ModeControls controls = ModeControlsFor(form_.FormMode());
  if (TInventoryButton* action = form_.SaveButton()) {
    action->setEnabled(controls.actionEnabled);
    action->setText(QString::fromLatin1(controls.actionCaption));
  }
  pictures_->ModeControlsApplied(controls.pictureButtonsEnabled);
}

bool RecordController::StartMode(int mode) {
  if (mode != mdAdd && mode != mdEdit && mode != mdView && mode != mdReport) return false;
  form_.SetFormMode(mode);
  // No record is shown yet in the new mode, and an ID left from the last one must not be saved or
  // deleted by mistake.
  currentRecordID_ = 0;
  form_.PlaceRecordForm(form_.Main().MainWindowHeight());
  SetModeControls();
  pictures_->ModeStarted(mode);
  if (mode != mdAdd) return true;
  ClearElementValues();
  currentRecordID_ = GetNextRecordID();
  // Without an ID the window stays closed, though the form is already in Add mode.
  if (currentRecordID_ < 1) return false;
  ShowWindow();
  FocusFirstElement();
  return true;
}

void RecordController::ReadElementValues(ff::TDataSet& dataset) {
  currentRecordID_ = dataset.FieldByName(RecordTable::kIdField).AsInteger();
  ElementValues::LoadValues(Elements(), dataset);
  if (form_.HasPicture()) {
    // The display is blanked before the pictures are asked for, so the last record's picture
    // cannot stay behind.
    if (TInventoryPictureP* picture = form_.PictureElement()) picture->FillWhite();
    pictures_->RecordShown(currentRecordID_);
  }
}

void RecordController::ShowNoRecord() {
  // Nothing of an earlier record may stay on the form for a save or a delete to act on.
  ClearElementValues();
  currentRecordID_ = 0;
  place_ = 0;
}

bool RecordController::ShowRecord(int32_t id, int mode) {
  EnterMode(mode);
  bool found = false;
  {
    OpenRecordTable open(records_);
    if (!open) return false;
    found = records_.Locate(id);
    if (found) {
      // The values are read before the place is counted, because counting leaves the table before
      // its first row.
      ReadElementValues(records_.Table());
      place_ = PlaceOfCurrentRow(records_.Table());
    } else {
      ShowNoRecord();
    }
    // For a missing record the place is 0, set by ShowNoRecord, and the window still opens.
    UpdateCaption(place_, records_.Count());
  }
  ShowWindow();
  FocusFirstElement();
  return found;
}

bool RecordController::LoadRecord(int32_t id) {
  OpenRecordTable open(records_);
  if (!open || !records_.Locate(id)) return false;
  ReadElementValues(records_.Table());
  return true;
}

bool RecordController::ShowFirstRecord(int mode) { return ShowStepped(Step::kFirst, mode); }
bool RecordController::ShowLastRecord(int mode) { return ShowStepped(Step::kLast, mode); }
bool RecordController::ShowPriorRecord(int mode) { return ShowStepped(Step::kPrior, mode); }
bool RecordController::ShowNextRecord(int mode) { return ShowStepped(Step::kNext, mode); }

bool RecordController::ShowStepped(Step step, int mode) {
  EnterMode(mode);
  {
    OpenRecordTable open(records_);
    if (!open) return false;
    ff::TffTable& table = records_.Table();
    const int64_t count = records_.Count();
    // Stepping keeps count of the place; a place not known yet is counted once.
    if ((step == Step::kPrior || step == Step::kNext) && !records_.Locate(currentRecordID_)) return false;
    if ((step == Step::kPrior || step == Step::kNext) && (place_ < 1 || place_ > count)) {
      place_ = PlaceOfCurrentRow(table);
      // Counting moved the table off the record, so it is located again before the step.
      records_.Locate(currentRecordID_);
    }
    switch (step) {
      case Step::kFirst:
        table.First();
        place_ = 1;
        break;
      case Step::kLast:
        table.Last();
        place_ = count;
        break;
      case Step::kPrior:
        table.Prior();
        --place_;
        // Stepping back from the first of 5 records takes the place from 1 to 0 and sets Bof; the
        // table then goes to the last row and the place becomes 5. Next wraps the other way, from
        // 5 through 6 to 1.
        if (table.Bof()) {
          table.Last();
          place_ = count;
        }
        break;
      case Step::kNext:
        table.Next();
        ++place_;
        if (table.Eof()) {
          table.First();
          place_ = 1;
        }
        break;
    }
    // An empty inventory has no record to show.
    if (table.IsEmpty()) {
      // First and Last have already set a place by now; ShowNoRecord puts it back to 0. The window
      // is not opened.
      ShowNoRecord();
      return false;
    }
    ReadElementValues(table);
    UpdateCaption(place_, count);
  }
  ShowWindow();
  FocusFirstElement();
  return true;
}

void RecordController::UpdateCaption(int64_t place, int64_t count) {
  form_.setWindowTitle(RecordCaption(form_.InventoryName(), place, count));
}

void RecordController::ShowWindow() {
  // A form already on screen is left as it is, so stepping through records does not raise it or
  // take the activation each time.
  if (!form_.isHidden()) return;
  form_.show();
  form_.raise();
  form_.activateWindow();
}

void RecordController::FocusFirstElement() {
  TabOrderModel& order = form_.TabOrders();
  for (int position = 0; position < order.Count(); ++position) {
    QWidget* widget = order.At(position);
    // The tab order holds plain widgets, so the cast finds out which of them are inventory
    // elements; others, and null, are passed over.
    auto* element = dynamic_cast<InventoryElement*>(widget);
    if (element == nullptr || !TakesFirstFocus(element->Kind())) continue;
    // A disabled or hidden control cannot take the focus; the next one does.
    if (!widget->isEnabled() || !widget->isVisibleTo(&form_)) continue;
    widget->setFocus(Qt::OtherFocusReason);
    return;
  }
}

// ---------------------------------------------------------------------------------------------
// Values

void RecordController::ClearElementValues() { ElementValues::ClearValues(Elements()); }

bool RecordController::TakeValues(std::vector<ColumnValue>& values) {
  // The values are checked against the fields of the table, so it must be open here.
  TakenValues taken = ElementValues::TakeValues(Elements(), records_.Table());
  if (taken.refused != nullptr) {
    platform::Messages().ShowMessage(QString::fromStdString(taken.refusal));
    // The focus goes to the refused element, so the person can correct it at once; the caller's
    // values are left untouched.
    taken.refused->Widget().setFocus(Qt::OtherFocusReason);
    return false;
  }
  values = std::move(taken.values);
  return true;
}

bool RecordController::WriteElementValues(int32_t id) {
  std::vector<ColumnValue> values;
  // All values are taken before the first field is written, so a refusal cannot leave the row half
  // filled. The caller must already have put the table into insert or edit state.
  if (!TakeValues(values)) return false;
  if (form_.FormMode() == mdAdd) records_.Table().FieldByName(RecordTable::kIdField).SetAsInteger(id);
  ElementValues::WriteValues(values, records_.Table());
  return true;
}

// ---------------------------------------------------------------------------------------------
// Saving, deleting, cancelling

void RecordController::OnSave() {
  switch (form_.FormMode()) {
    case mdAdd:
      // Add mode returns without EndRecordWork, because the form stays open for the next new
      // record.
      SaveNewRecordFromForm();
      return;
    case mdEdit:
      // A refused value or a failed write keeps the form open with what was typed.
      if (!SaveEditedRecord()) return;
      break;
    case mdDelete:
      DeleteCurrentRecord();
      break;
    case mdReport:
      printer_->PrintRecordReport(currentRecordID_);
      break;
    default:
      return;
  }
  EndRecordWork();
}

void RecordController::EndRecordWork() {
  ClearElementValues();
  pictures_->AllButtonsOff();
  // DeleteCurrentRecord may have closed the form already, so it is closed only while visible.
  if (form_.isVisible()) form_.close();
}

void RecordController::SaveNewRecordFromForm() {
  std::vector<ColumnValue> values;
  int64_t count = 0;
  {
    OpenRecordTable open(records_);
    // The values are taken before the index is made, so a value that is refused costs no waiting.
    // They are kept in a local list, and the table can be closed in between.
    if (!open || !TakeValues(values)) return;
    count = records_.Count();
  }
  // For the first record of an empty inventory the word index is made beforehand; if that fails,
  // nothing is saved and the typed values stay.
  if (count < 1 && !RebuildWordIndexShowingErrors()) return;
  // The pictures attached so far were stored under the ID reserved for this record.
  const int32_t id = currentRecordID_ >= 1 ? currentRecordID_ : GetNextRecordID();
  // On failure the form keeps both its values and its reserved ID, so Save can be pressed again
  // and the attached pictures still belong to the record.
  if (SaveNewRecord(values, id) == 0) return;
  ClearElementValues();
  pictures_->AddStateEntered();
  FocusFirstElement();
  // Reserves the ID for the next draft, now that the saved record has used the last one.
  currentRecordID_ = GetNextRecordID();
  if (currentRecordID_ < 1) platform::Messages().ShowMessage("Error in Record ID, Shutdown Program and restart.");
}

int32_t RecordController::AppendFormRecord() {
  std::vector<ColumnValue> values;
  {
    OpenRecordTable open(records_);
    if (!open || !TakeValues(values)) return 0;
  }
  // Takes a fresh ID instead of currentRecordID_, and leaves that ID and the values in the
  // elements as they were.
  return SaveNewRecord(values, GetNextRecordID());
}

int64_t RecordController::RecordCount() {
  OpenRecordTable open(records_);
  return open ? records_.Count() : 0;
}

int32_t RecordController::GetNextRecordID() {
  const int32_t next = records_.GetNextRecordID();
  if (next < 1 || !form_.HasPicture()) return next;
  // The search writes to its own variable, so a database error falls back to the plain next ID. If
  // the highest record is 41 and pictures exist under 42, the result is 43.
  int32_t free = next;
  InventoryDatabase& data = Data();
  const bool read = WithoutDatabaseError([&] {
    free = DraftPictures(data.ffdbInventory, data.fftImages, form_.ImagesFolder()).FirstIdWithoutPictures(next);
  });
  // Without the Images table no ID has pictures to pass over.
  return read ? free : next;
}

void RecordController::RemoveDeadDraftPictures() {
  std::optional<int32_t> highest;
  {
    OpenRecordTable open(records_);
    if (!open) return;
    ff::TffTable& table = records_.Table();
    table.Last();
    // An empty inventory gives 0, so pictures under any ID from 1 up count as left over. If the
    // highest record is 41, those under 42 and above go.
    highest = table.IsEmpty() ? 0 : records_.CurrentID();
  }
  InventoryDatabase& data = Data();
  try {
    const DraftPictures::Removed removed =
        DraftPictures(data.ffdbInventory, data.fftImages, form_.ImagesFolder()).RemoveAbove(*highest);
    if (!removed.Any()) return;
    QStringList ids;
    for (const int32_t id : removed.ids) ids << QString::number(id);
    qCInfo(platform::lcPictures).noquote() << "removed the pictures of a record never saved (ID" << ids.join(", ")
                                           << "):" << removed.rows << "rows," << removed.files << "files";
  } catch (const std::exception& error) {
    platform::Messages().ShowError(QString::fromUtf8(error.what()));
  }
}

int32_t RecordController::SaveNewRecord(const std::vector<ColumnValue>& values, int32_t id) {
  if (id < 1) return 0;
  OpenRecordTable open(records_);
  if (!open) return 0;
  ff::TffTable& table = records_.Table();
  // The append, the ID, the values and the post form one transaction; an exception from any of
  // them rolls back the lot and shows the error.
  const ChangeResult result = RecordChange(Data()).Run([&] {
    table.Append();
    table.FieldByName(RecordTable::kIdField).SetAsInteger(id);
    ElementValues::WriteValues(values, table);
    table.Post();
  });
  if (result == ChangeResult::kFailed) return 0;
  // The record is committed by now, so its ID is returned even if making the index again fails or
  // is cancelled.
  if (result == ChangeResult::kDoneIndexStale) RemakeStaleIndex();
  return id;
}

bool RecordController::SaveEditedRecord() {
  {
    OpenRecordTable open(records_);
    if (!open) return false;
    std::vector<ColumnValue> values;
    // A refused value returns before Edit, so the row is never opened for a change that cannot be
    // finished.
    if (!TakeValues(values)) return false;
    if (records_.Locate(currentRecordID_)) {
      ff::TffTable& table = records_.Table();
      const ChangeResult result = RecordChange(Data()).Run([&] {
        table.Edit();
        ElementValues::WriteValues(values, table);
        table.Post();
      });
      if (result == ChangeResult::kFailed) return false;
      if (result == ChangeResult::kDoneIndexStale) RemakeStaleIndex();
    }
  }
  currentRecordID_ = 0;
  Data().ffqInventory.Close();
  return true;
}

bool RecordController::DeleteCurrentRecord() {
  if (form_.FormMode() != mdDelete) {
    platform::Messages().ShowMessage("Cannot Delete Record, not in Edit Mode.");
    return false;
  }
  if (!platform::Messages().AskYesNo("Delete Record",
                                     "You are about to delete the Current inventory record.\nAre You Sure?"))
    return false;
  bool deleted = false;
  {
    OpenRecordTable open(records_);
    if (!open) return false;
    // The picture side is told to let go of the record before the removal starts on its pictures.
    pictures_->ReleaseRecordPictures();
    InventoryDatabase& data = Data();
    RecordTables tables{data.ffdbInventory, data.rbfftCurInventory, data.wordIndex, data.fftImages,
                        form_.ImagesFolder()};
    try {
      RecordRemoval remover(tables, platform::QtUserMessages());
      // Lets the removal make the word index again through RunMakeAgain, with the same
      // announcement, cancelling and error display as after a save.
      remover.SetMakeRunner([this](const std::function<void()>& make) { RunMakeAgain(make); });
      const Removal removal = remover.Delete(currentRecordID_);
      if (removal == Removal::kPicturesKept)
        platform::Messages().ShowMessage("Error Deleting Record Images, Record not Deleted.");
      deleted = removal == Removal::kDeleted;
    } catch (const std::exception& error) {
      platform::Messages().ShowError(QString::fromUtf8(error.what()));
    }
  }
  // Reached after a failed removal as well as a successful one; the result tells them apart.
  form_.close();
  return deleted;
}

void RecordController::OnCancel() {
  const int mode = form_.FormMode();
  if (mode == mdAdd) {
    // Closing runs the clean-up of pictures stored for the record that was never saved.
    ClearElementValues();
    // The form must still be in Add mode when it closes, because Closed tests the mode before it
    // cleans up.
    form_.close();
    form_.Main().ShowOpenState();
  } else if (mode == mdEdit || mode == mdReport) {
    if (mode == mdReport) Data().ffdbInventory.CloseDataSets();
    ClearElementValues();
    form_.close();
    form_.Main().ShowOpenState();
    find_->ResetFindNavigation();
  } else {
    form_.CloseDiscarding();
  }
}

void RecordController::Closed() {
  if (form_.FormMode() == mdAdd && form_.HasPicture()) pictures_->CleanUpOrphanPictures();
}

void RecordController::Paint(QPainter& painter) {
  const TInventoryPictureP* picture = form_.PictureElement();
  if (picture == nullptr) return;
  painter.setPen(QColor(Qt::black));
  painter.setBrush(Qt::NoBrush);
  // drawRect with a one-pixel pen draws its right and bottom lines one pixel past the rectangle. A
  // picture covering x 10 to 109 gets lines at 8 and 111, two pixels out on both sides, which is
  // why the adjustments are -2 and 1.
  painter.drawRect(picture->geometry().adjusted(-2, -2, 1, 1));
}

void RecordController::CloseRecordForm() {
  Data().ffqInventory.Close();
  form_.close();
}

void RecordController::InventoryOpened() {
  // An ID from the inventory open before means nothing in this one.
  currentRecordID_ = 0;
  // No draft is under way at this moment, so pictures above the highest record ID cannot belong to
  // one still being typed.
  if (form_.HasPicture()) RemoveDeadDraftPictures();
  // Without a text, memo or drop-down element there is nothing to index, and no index to keep.
  Data().rbfftCurInventory.SetUpdatesEnabled(!WordIndexRebuild::IndexedColumns(Elements()).empty());
}

// ---------------------------------------------------------------------------------------------
// The word index

void RecordController::RebuildWordIndex() { RebuildWordIndexShowingErrors(); }

bool RecordController::RebuildWordIndexShowingErrors() {
  try {
    // The second function is what cancelling the long run calls; it tells the make to abort.
    LongRun::Within(
        Data(), [this] { WordIndexRebuild::Run(Data(), Elements(), platform::QtUserMessages()); },
        [this] { Data().wordIndex.rbMake1.Abort(); });
    return true;
  } catch (const std::exception& error) {
    platform::Messages().ShowError(QString::fromUtf8(error.what()));
    return false;
  }
}

void RecordController::RemakeStaleIndex() {
  RunMakeAgain([this] { WordIndexRebuild::Run(Data(), Elements(), platform::QtUserMessages()); });
}

void RecordController::RunMakeAgain(const std::function<void()>& make) {
  // A small index is made again before a message could be read; a large one takes long enough
  // that the person must know why the program is busy.
  if (RecordCount() >= kQuietRemakeRecords)
    platform::Messages().ShowMessage(
        "The word search table must be made again to match the records.\nThis may take a while.");
  rb::TrbMake& engine = Data().wordIndex.rbMake1;
  try {
    LongRun::Within(Data(), make, [&engine] { engine.Abort(); });
  } catch (const std::exception& error) {
    platform::Messages().ShowError(QString::fromUtf8(error.what()));
    // Returns here so that an error is not followed by the message for a cancelled make.
    return;
  }
  // A cancelled make can come back without an exception, so the engine itself is asked whether it
  // was aborted.
  if (engine.Aborted())
    platform::Messages().ShowMessage(
        "The word search table was not made again.\nPress Make before searching by words.");
}

}  // namespace records
