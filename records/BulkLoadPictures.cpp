/*
 * Turns a list of chosen files into records, one at a time. Run switches the form to Add mode,
 * asks for the files and the note, and hands both to LoadFiles, which performs LoadEach inside a
 * long run and reports the outcome. For each file LoadEach takes a picture rendered ahead and lets
 * AddOne make the record. The reason the loop ended travels back in ending_, from which LoadFiles
 * words the closing message.
 */
#include "records/BulkLoadPictures.h"

#include "designer/Inventory.h"
#include "designer/LongRun.h"
#include "designer/MainWindowLink.h"
#include "inventory/FormMode.h"
#include "platform/MessageService.h"
#include "records/BulkLoadNote.h"
#include "records/FormPictures.h"
#include "records/MyMessage.h"
#include "records/RecordController.h"

namespace records {

BulkLoadPictures::BulkLoadPictures(designer::TfrmInventory& form, RecordController& records, FormPictures& pictures,
                                   TfrmBulkLoadNote& noteWindow, TfrmMyMessage& message)
    : form_(form), records_(records), pictures_(pictures), noteWindow_(noteWindow), message_(message) {}

int BulkLoadPictures::Run() {
  form_.SetFormMode(inventory::mdAdd);
  pictures_.SetPendingPictureFile(QString());
  platform::FileDialogRequest request;
  request.title = "Open";
  request.filter = FormPictures::kPictureFilter;
  // No value and an empty list are told apart, each with its own message; both end before the note
  // is asked for.
  const std::optional<QStringList> files = platform::Messages().OpenFiles(request);
  if (!files) {
    platform::Messages().ShowMessage("Error in Bulk Load, No pictures added.");
    return 0;
  }
  if (files->isEmpty()) {
    platform::Messages().ShowMessage("No files were selected for Bulk Load.");
    return 0;
  }
  if (records_.RecordCount() < 1) records_.RebuildWordIndex();
  return LoadFiles(*files, noteWindow_.AskBulkLoadNote(BulkLoadPreview::ValueLines(form_.ElementList())));
}

int BulkLoadPictures::LoadFiles(const QStringList& files, const QString& note) {
  // Set only by the work inside the run, so when the run does not take place the result is 0 and
  // no count is shown.
  int stored = 0;
  ending_ = BulkLoadPreview::Ending::kFinished;
  const bool ran = designer::LongRun::Command(
      form_.Main().Data(), [&] { stored = LoadEach(files, note); }, [this] { message_.btnCancel.click(); });
  if (ran)
    platform::Messages().ShowMessage(BulkLoadPreview::CountText(stored, static_cast<int>(files.size()), ending_));
  return stored;
}

int BulkLoadPictures::LoadEach(const QStringList& files, const QString& note) {
  message_.ShowWaitMessage("Bulk Load Processing, Please Wait.");
  message_.ShowWaitCount();
  message_.ShowWaitProgress(static_cast<int>(files.size()));
  int stored = 0;
  std::vector<std::string> paths;
  // The paths keep the order of the files, because Take in the loop names no file and its picture
  // is paired with the current one.
  for (const QString& file : files) paths.push_back(FormPictures::LocalPath(file));
  ThumbnailAhead ahead(std::move(paths), pictures_.DisplaySize().width(), pictures_.DisplaySize().height(),
                       ThumbnailAhead::Cores());
  RenderedPicture picture;
  for (const QString& file : files) {
    ahead.Take(picture);
    if (!AddOne(file, std::move(picture), note)) {
      platform::Messages().ShowMessage("Error Adding Image, All selected were not added.");
      ending_ = BulkLoadPreview::Ending::kStopped;
      break;
    }
    message_.SetWaitCount(++stored);
    // Asked only after a file is stored and counted, so a cancel during the last of 4 files is
    // reported as cancelled with 4 of 4.
    if (message_.CancelRequested()) {
      ending_ = BulkLoadPreview::Ending::kCancelled;
      break;
    }
  }
  pictures_.SetPendingPictureFile(QString());
  message_.CloseWaitMessage();
  return stored;
}

// The note has to be in the form's elements before the record is made from them, and the record
// needs its id before the picture can be stored. An id of 0 or less ends the file without storing
// a picture; otherwise the picture becomes number 1 of its record.
bool BulkLoadPictures::AddOne(const QString& file, RenderedPicture picture, const QString& note) {
  pictures_.SetPendingPictureFile(file);
  if (!pictures_.TakeRenderedPicture(std::move(picture))) return false;
  pictures_.PlaceNote(file, note, PictureNote::Placing::kReplace);
  const int32_t id = records_.AppendFormRecord();
  return id > 0 && pictures_.StorePicture(file, id, 1);
}

}  // namespace records
