// What the inventory form is doing. The codes are passed between the main window, the Find dialog
// and the form, and an element keeps the one it was created in, so they are fixed numbers.
#pragma once

namespace inventory {

enum TFormMode : int {
  mdNone = 0,
  mdDesign = 1,
  mdDesignTemplate = 2,
  mdAdd = 3,
  mdEdit = 4,
  mdView = 5,
  mdDelete = 6,
  mdReport = 27,
};

// Elements created while designing (placed by the user or loaded from a template) take the
// designer's mouse handling; every higher mode is record work.
inline bool IsDesignMode(int mode) { return mode == mdDesign || mode == mdDesignTemplate; }

}  // namespace inventory
