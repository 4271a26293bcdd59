// What each form mode makes of the record form's action button and picture buttons, and the
// caption the record modes show. Plain decisions, so they are checked without a window.
#pragma once

#include <QString>
#include <cstdint>

namespace records {

struct ModeControls {
  bool actionEnabled;
  const char* actionCaption;
  // The picture panel's "Add" and "Delete" buttons.
  bool pictureButtonsEnabled;
};

// Add, Edit and Report save (or print) through the action button; View only looks, so its button
// stays disabled; Delete turns it into "Delete". Any other mode is treated as Add.
ModeControls ModeControlsFor(int mode);

// The record modes' window caption: the inventory's name, seven blanks, then "3 of 12".
QString RecordCaption(const QString& inventoryName, int64_t place, int64_t count);

}  // namespace records
