// The pictures of the record on the record form: the picture display, the picture panel
// (nbImageMenu) and what its buttons do, over the picture store. It keeps which picture is
// current (CurrentPictureSecID, CurrentPictureType) and the file just chosen
// (PendingPictureFile), and is what the record form calls at each step of record work.
#pragma once

#include <QPointer>
#include <QSize>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "imaging/PictureTarget.h"
#include "records/PictureNote.h"
#include "records/PicturePanel.h"
#include "records/PictureStore.h"
#include "records/RecordFormPeers.h"
#include "records/ThumbnailAhead.h"

namespace designer {
class TfrmInventory;
class TInventoryPictureP;
}  // namespace designer

namespace records {

class RecordController;

class FormPictures : public RecordPictures {
 public:
  // What the open-picture dialogs list first; any file can still be chosen.
  static constexpr const char* kPictureFilter =
      "Pictures (*.jpg *.jpeg *.gif *.bmp *.ico *.wmf *.emf *.JPG *.JPEG *.GIF *.BMP *.ICO *.WMF *.EMF);;"
      "All files (*)";

  FormPictures(designer::TfrmInventory& form, RecordController& records);
  ~FormPictures() override;

  // Opens the viewer at a size code; the program installs the viewer window.
  void SetViewerOpener(std::function<bool(int)> open) { openViewer_ = std::move(open); }

  PicturePanel& Panel() { return *panel_; }
  PictureStore& Store();

  int32_t CurrentPictureSecID() const { return currentSecID_; }
  const std::string& CurrentPictureType() const { return currentType_; }
  const QString& PendingPictureFile() const { return pendingFile_; }
  void SetPendingPictureFile(const QString& path) { pendingFile_ = path; }
  // The current picture's copy in the Images folder.
  QString CurrentPictureFile();

  // --- the panel's buttons ---
  // Asks for a picture file and shows it; in Add and Edit mode it is stored for the record.
  bool AddPicture();
  // In Edit mode, asks and deletes the current picture (file, then row).
  bool DeleteCurrentPicture();
  void ShowFirstPicture();
  void ShowLastPicture();
  void ShowNextPicture();
  void ShowPriorPicture();

  // --- for bulk load ---
  // Renders a picture file into the picture display (its thumbnail); false when it cannot be read.
  bool LoadPictureFile(const QString& path);
  // A picture rendered elsewhere at the display's size (DisplaySize) becomes the display's, with
  // its messages shown; the result as LoadPictureFile gives it.
  bool TakeRenderedPicture(RenderedPicture rendered);
  QSize DisplaySize() const { return {target_.Width(), target_.Height()}; }
  static std::string LocalPath(const QString& path);
  // Stores a file with the display's thumbnail as picture secID of a record.
  bool StorePicture(const QString& path, int32_t id, int32_t secID);
  void PlaceNote(const QString& path, const QString& note, PictureNote::Placing placing);

  // --- RecordPictures ---
  void ModeStarted(int mode) override;
  void RecordShown(int32_t id) override;
  void AddStateEntered() override;
  void AllButtonsOff() override;
  void ModeControlsApplied(bool addDeleteEnabled) override;
  void ReleaseRecordPictures() override;
  void CleanUpOrphanPictures() override;
  void PlacePanel(int left, int top) override;
  void HidePanel() override;
  void DisplayCreated(designer::TInventoryPictureP& display) override;
  void OpenViewer() override;

 private:
  enum class Step { kFirst, kLast, kNext, kPrior };
  void StepPicture(Step step);
  void ChangePanel(const std::function<void(PicturePanelState&)>& change);
  void ShowPanelFor(int mode);
  // The query's current row becomes the current picture, shown in the display.
  void ShowCurrentRow();
  void ShowTarget();
  void ClearDisplay();
  void OpenViewerAt(int sizeCode);

  designer::TfrmInventory& form_;
  RecordController& records_;
  PictureStore store_;
  std::unique_ptr<PicturePanel> panel_;
  QPointer<designer::TInventoryPictureP> display_;
  // What the display shows: the thumbnail that a store writes.
  imaging::PictureTarget target_;
  int32_t currentSecID_ = 0;
  std::string currentType_;
  QString pendingFile_;
  std::function<bool(int)> openViewer_;
};

}  // namespace records
