/*
 * Runs the picture side of the record form: the thumbnail display, the panel of picture buttons
 * and the stored pictures behind them. Changes of mode or record reset the current picture and the
 * panel, while button clicks add, delete, step through pictures or open the viewer. The current
 * picture is known by the controller's record id with currentSecID_ and currentType_, which
 * ShowCurrentRow takes from the query's row. The rendered picture lives in target_, and its
 * thumbnail is what gets stored, so a file must be rendered before StorePicture is called for it.
 */
#include "records/FormPictures.h"

#include <QFile>

#include "designer/Inventory.h"
#include "designer/InventoryButton.h"
#include "designer/InventoryPictureP.h"
#include "designer/MainWindowLink.h"
#include "imaging/PictureLoading.h"
#include "imaging/QtPicture.h"
#include "inventory/FormMode.h"
#include "inventory/InventoryDatabase.h"
#include "inventory/PictureNaming.h"
#include "platform/MessageService.h"
#include "platform/QtUserMessages.h"
#include "records/RecordController.h"
#include "records/ViewerGeometry.h"

namespace records {

using namespace designer;
using namespace inventory;

FormPictures::FormPictures(TfrmInventory& form, RecordController& records)
    : form_(form),
      records_(records),
      store_(form.Main().Data().fftImages, form.Main().Data().ffqImages, platform::QtUserMessages()),
      panel_(std::make_unique<PicturePanel>(form)) {
  // The handlers capture this. That holds because the buttons belong to the panel this object
  // owns, so the connections end with it.
  PicturePanel& panel = *panel_;
  QObject::connect(&panel.btnAddImage, &QPushButton::clicked, [this] { AddPicture(); });
  QObject::connect(&panel.btnDeleteImage, &QPushButton::clicked, [this] { DeleteCurrentPicture(); });
  QObject::connect(&panel.btnFirstImage, &QPushButton::clicked, [this] { ShowFirstPicture(); });
  QObject::connect(&panel.btnLastImage, &QPushButton::clicked, [this] { ShowLastPicture(); });
  QObject::connect(&panel.btnNextImage, &QPushButton::clicked, [this] { ShowNextPicture(); });
  QObject::connect(&panel.btnPrevImage, &QPushButton::clicked, [this] { ShowPriorPicture(); });
  // Printing and exporting are done from the viewer.
  for (QPushButton* opener : {&panel.btnViewImage, &panel.btnPrint, &panel.btnExport})
    QObject::connect(opener, &QPushButton::clicked, [this] { OpenViewerAt(ViewerGeometry::kQuarter); });
}

FormPictures::~FormPictures() = default;

// The methods here reach the store through this call, so that it has the form's present images
// folder before it works with files. Using store_ directly could leave it with an earlier folder.
PictureStore& FormPictures::Store() {
  store_.SetImagesFolder(form_.ImagesFolder());
  return store_;
}

// File names use the local file encoding, not the Windows-1252 of the table's text;
// CurrentPictureFile decodes with the matching function.
std::string FormPictures::LocalPath(const QString& path) { return QFile::encodeName(path).toStdString(); }

QString FormPictures::CurrentPictureFile() {
  const std::optional<std::string> path = Store().PictureFile(records_.CurrentRecordID(), currentSecID_, currentType_);
  return path ? QFile::decodeName(QByteArray::fromStdString(*path)) : QString();
}

// ---------------------------------------------------------------------------------------------
// The display and the panel

void FormPictures::ShowTarget() {
  // The form may have no display yet; the picture then stays in target_ only.
  if (display_) display_->ShowPicture(imaging::ToQImage(target_.Picture()));
}

void FormPictures::ClearDisplay() {
  imaging::ClearPicture(target_);
  if (display_) display_->FillWhite();
}

// Expects the query to stand on a row and makes that row the current picture. The number and type
// kept here are what CurrentPictureFile and DeleteCurrentPicture later use to find it, so each
// move of the query that changes the picture shown should be followed by this call.
void FormPictures::ShowCurrentRow() {
  const PictureRow row = Store().CurrentRow();
  const std::string thumbnail = Store().CurrentThumbnail();
  currentSecID_ = row.secID;
  currentType_ = imaging::ShowThumbnail(std::span(reinterpret_cast<const uint8_t*>(thumbnail.data()), thumbnail.size()),
                                        row.graphicType, target_);
  // A row whose thumbnail is empty still names its picture.
  if (currentType_.empty()) currentType_ = row.graphicType;
  ShowTarget();
}

// The change works on a copy of the state and is applied once at the end, so several steps in one
// change reach the buttons as a single result.
void FormPictures::ChangePanel(const std::function<void(PicturePanelState&)>& change) {
  PicturePanelState state = panel_->State();
  change(state);
  panel_->Apply(state);
}

void FormPictures::PlacePanel(int left, int top) {
  panel_->move(left, top);
  panel_->setVisible(form_.HasPicture());
  // Keeps the panel above sibling widgets that would otherwise cover it.
  panel_->raise();
}

void FormPictures::HidePanel() { panel_->hide(); }

// The display's size becomes the size of target_, and LoadPictureFile renders to that size, so
// this has to run before a file is loaded.
void FormPictures::DisplayCreated(TInventoryPictureP& display) {
  display_ = &display;
  target_.SetSize(display.width(), display.height());
  ClearDisplay();
}

// Only the panel's visibility is updated when the form has no picture. Edit starts with all
// buttons off; RecordShown sets them once the record's pictures have been counted. A mode without
// a branch keeps the panel's state.
void FormPictures::ModeStarted(int mode) {
  panel_->setVisible(form_.HasPicture());
  if (!form_.HasPicture()) return;
  currentSecID_ = 0;
  if (mode == mdAdd) {
    pendingFile_.clear();
    ChangePanel([](PicturePanelState& state) { state.EnterAddState(); });
  } else if (mode == mdEdit) {
    ChangePanel([](PicturePanelState& state) { state.TurnAllOff(); });
  } else if (mode == mdView) {
    ChangePanel([](PicturePanelState& state) { state.EnterViewState(); });
  }
}

void FormPictures::ModeControlsApplied(bool addDeleteEnabled) {
  ChangePanel([&](PicturePanelState& state) { state.SetAddDelete(addDeleteEnabled); });
}

void FormPictures::RecordShown(int32_t id) {
  panel_->setVisible(form_.HasPicture());
  currentSecID_ = 0;
  currentType_.clear();
  // Cleared before the query, so a record without pictures does not go on showing the picture of
  // the record before it.
  ClearDisplay();
  if (Store().QueryRecordPictures(id)) ShowCurrentRow();
  // Also with no picture, so a record without one can be given its first in Edit mode.
  const int count = Store().PictureCount();
  ChangePanel([&](PicturePanelState& state) { state.SetForPictures(count, form_.FormMode()); });
}

void FormPictures::AddStateEntered() {
  currentSecID_ = 0;
  currentType_.clear();
  pendingFile_.clear();
  // The query may still hold the rows of the record shown before. Once it is closed, StepPicture
  // returns at once and cannot bring those pictures into the new record.
  Store().CloseQuery();
  ClearDisplay();
  ChangePanel([](PicturePanelState& state) { state.EnterAddState(); });
}

void FormPictures::AllButtonsOff() {
  ChangePanel([](PicturePanelState& state) { state.TurnAllOff(); });
}

// ---------------------------------------------------------------------------------------------
// Adding

bool FormPictures::LoadPictureFile(const QString& path) {
  // Renders the file now, whereas a bulk load passes in pictures rendered ahead. Both go through
  // TakeRenderedPicture and so share its messages and its rule on failures.
  return TakeRenderedPicture(ThumbnailAhead::Render(LocalPath(path), target_.Width(), target_.Height()));
}

bool FormPictures::TakeRenderedPicture(RenderedPicture rendered) {
  target_ = std::move(rendered.target);
  ShowTarget();
  imaging::ShowPictureMessages(rendered.result);
  // Only a file that cannot be read stops the picture; one that cannot be decoded is kept with a
  // white thumbnail.
  return rendered.result.ok || rendered.result.failure != imaging::PictureFailure::kFileUnreadable;
}

// The thumbnail comes from target_, not from the path, so the path must name the file rendered
// last.
bool FormPictures::StorePicture(const QString& path, int32_t id, int32_t secID) {
  return Store().StorePicture(LocalPath(path), id, secID, target_.ThumbnailStream());
}

void FormPictures::PlaceNote(const QString& path, const QString& note, PictureNote::Placing placing) {
  PictureNote::PlaceNote(form_.ElementList(), path, note, placing);
}

// Shows one chosen file and, in Add or Edit mode, stores it at once as the record's next picture.
// False means that no file was chosen, that it could not be read or that storing failed; true in
// another mode means only that it is shown.
bool FormPictures::AddPicture() {
  pendingFile_.clear();
  platform::FileDialogRequest request;
  request.title = "Open";
  request.filter = FormPictures::kPictureFilter;
  const std::optional<QString> chosen = platform::Messages().OpenFile(request);
  if (!chosen || chosen->trimmed().isEmpty()) {
    if (TInventoryButton* cancel = form_.CancelButton()) cancel->setFocus(Qt::OtherFocusReason);
    return false;
  }
  pendingFile_ = chosen->trimmed();
  if (!LoadPictureFile(pendingFile_)) return false;
  const int mode = form_.FormMode();
  // In other modes (Report, View) the picture is only shown.
  if (mode != mdAdd && mode != mdEdit) return true;
  const int32_t id = records_.CurrentRecordID();
  // The highest number is read from this record's rows, so the query has to be run for it first.
  Store().QueryRecordPictures(id);
  const int32_t secID = PictureNaming::NextSecID(Store().HighestSecID());
  currentSecID_ = secID;
  if (!StorePicture(pendingFile_, id, secID)) return false;
  currentType_ = PictureNaming::StoredGraphicType(LocalPath(pendingFile_));
  // The new picture stays the one shown and current.
  Store().QueryRecordPictures(id);
  // Counted after the second query, so the new picture is included when the buttons are set.
  const int count = Store().PictureCount();
  ChangePanel([&](PicturePanelState& state) {
    state.SetForPictures(count, mode);
    if (mode == mdAdd) state.AfterAddInAddMode();
  });
  // Only picture number 1 of a record being added puts its file name into the note; later
  // pictures, and those added in Edit mode, leave the note alone.
  if (mode == mdAdd && secID == 1) PlaceNote(pendingFile_, QString(), PictureNote::Placing::kAppend);
  // Left on Add, the next space a person types would open the file dialog again.
  records_.FocusFirstElement();
  return true;
}

// ---------------------------------------------------------------------------------------------
// Deleting

bool FormPictures::DeleteCurrentPicture() {
  const int mode = form_.FormMode();
  // Add mode explains the refusal, while other modes than Edit refuse without a message.
  if (mode == mdAdd) {
    platform::Messages().ShowMessage("Cannot Delete Image in Add record mode.");
    return false;
  }
  if (mode != mdEdit) return false;
  if (!platform::Messages().AskYesNo("Delete Picture", "You are about to delete the Current Picture.\nAre You Sure?"))
    return false;
  const int32_t id = records_.CurrentRecordID();
  // Record, number and type together name the picture. With any outcome but kDeleted the display,
  // the current picture and the panel stay as they were.
  if (Store().DeletePicture({id, currentSecID_, currentType_}) != PictureStore::Deleted::kDeleted) return false;
  // The rows are read again after the deletion. If some remain, the one the query stands on
  // becomes current; otherwise the display is whitened and the number goes back to 0, which stands
  // for no picture.
  if (Store().QueryRecordPictures(id)) {
    ShowCurrentRow();
  } else {
    ClearDisplay();
    currentSecID_ = 0;
  }
  const int count = Store().PictureCount();
  ChangePanel([&](PicturePanelState& state) { state.SetForPictures(count, mode); });
  return true;
}

// After this the step buttons do nothing until a record's pictures are queried again.
void FormPictures::ReleaseRecordPictures() { Store().CloseQuery(); }

void FormPictures::CleanUpOrphanPictures() {
  // The store has only record ids to go by, so it asks the record controller whether each record
  // it inquires about still exists.
  Store().CleanUpOrphanPictures([this](int32_t id) { return records_.RecordExists(id); });
}

// ---------------------------------------------------------------------------------------------
// Moving through the record's pictures

void FormPictures::ShowFirstPicture() { StepPicture(Step::kFirst); }
void FormPictures::ShowLastPicture() { StepPicture(Step::kLast); }
void FormPictures::ShowNextPicture() { StepPicture(Step::kNext); }
void FormPictures::ShowPriorPicture() { StepPicture(Step::kPrior); }

void FormPictures::StepPicture(Step step) {
  ff::TffQuery& query = Store().Query();
  if (!query.Active()) return;
  // "Next" past the last picture goes round to the first, "Prev" before the first to the last.
  bool wrapped = false;
  switch (step) {
    case Step::kFirst:
      query.First();
      break;
    case Step::kLast:
      query.Last();
      break;
    case Step::kNext:
      query.Next();
      // Eof is noted before First moves the query back into the rows, because the panel needs to
      // know about the wrap further down. With 3 pictures, Next on the third shows the first; with
      // a single picture it shows the same one again. Prior mirrors this with Bof and Last.
      wrapped = query.Eof();
      if (wrapped) query.First();
      break;
    case Step::kPrior:
      query.Prior();
      wrapped = query.Bof();
      if (wrapped) query.Last();
      break;
  }
  // The row is shown only after any wrap, so that the query stands on a real picture.
  ShowCurrentRow();
  const int count = Store().PictureCount();
  ChangePanel([&](PicturePanelState& state) {
    switch (step) {
      case Step::kFirst:
        state.AfterFirst(count);
        break;
      case Step::kLast:
        state.AfterLast(count);
        break;
      case Step::kNext:
        state.AfterNext(count, wrapped);
        break;
      case Step::kPrior:
        state.AfterPrior(count, wrapped);
        break;
    }
  });
}

// ---------------------------------------------------------------------------------------------
// The viewer

void FormPictures::OpenViewer() { OpenViewerAt(ViewerGeometry::kQuarter); }

void FormPictures::OpenViewerAt(int sizeCode) {
  // Without a viewer callback the request is ignored.
  if (openViewer_) openViewer_(sizeCode);
}

}  // namespace records
