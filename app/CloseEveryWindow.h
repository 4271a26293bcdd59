// Closing the main window ends the program, so every other window goes with it: the record form
// through its own Cancel (its clean-up runs), after a question when it holds unsaved work.
#pragma once

#include <QWidget>

namespace designer {
class TfrmInventory;
}

namespace app {

// False when the person chose to keep working; otherwise every window but main is closed.
bool CloseEveryWindow(designer::TfrmInventory& form, const QWidget& main);

}  // namespace app
