// What the record form and the main window's record buttons call in windows that are built on
// their own: the Find dialog, the one-record report and the picture panel. Each default does
// nothing (or reports success), so record work runs before those windows exist; each window
// installs itself in their place.
#pragma once

#include <cstdint>

namespace designer {
class TInventoryPictureP;
}

namespace records {

// The Find dialog: "Edit", "View", "Delete" and "Reports" open it; cancelling Edit or Report work
// resets its record navigation.
class FindDialogOpener {
 public:
  virtual ~FindDialogOpener() = default;
  // Opens the dialog for a form mode: 4 edit, 5 view, 6 delete, 27 reports.
  virtual void OpenFind(int) {}
  // "First" and "Last" enabled, "Prev" and "Next" disabled, "All" hidden.
  virtual void ResetFindNavigation() {}
};

// The report of one record, printed by the action button in Report mode.
class RecordReportPrinter {
 public:
  virtual ~RecordReportPrinter() = default;
  virtual void PrintRecordReport(int32_t) {}
};

// The pictures of the record on the form: the picture panel and the Images table.
class RecordPictures {
 public:
  virtual ~RecordPictures() = default;
  // Shows the panel (or keeps it hidden) for a mode that starts or a record that was shown.
  virtual void ModeStarted(int) {}
  virtual void RecordShown(int32_t) {}
  // The form was cleared for the next record in Add mode.
  virtual void AddStateEntered() {}
  // Edit, Delete and Report work ended: every picture button off.
  virtual void AllButtonsOff() {}
  // The record shown is about to be deleted with its pictures: nothing may keep reading them.
  virtual void ReleaseRecordPictures() {}
  // Removes the pictures stored for a record that was never saved.
  virtual void CleanUpOrphanPictures() {}
  // The mode's controls were applied: the "Add" and "Delete" buttons as the mode leaves them.
  virtual void ModeControlsApplied(bool) {}
  // The definition put the panel at this place on the form; the elements it went with are gone.
  virtual void PlacePanel(int, int) {}
  virtual void HidePanel() {}
  // The picture display was made from the definition.
  virtual void DisplayCreated(designer::TInventoryPictureP&) {}
  // A double-click on the picture display.
  virtual void OpenViewer() {}
};

}  // namespace records
