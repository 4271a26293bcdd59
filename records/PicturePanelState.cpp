/*
 * Turns each event in the picture work into button and page flags. EnterAddState and
 * SetForPictures set every flag; the other methods change a part and keep the rest, so the outcome
 * depends on what came before.
 */
#include "records/PicturePanelState.h"

#include "inventory/FormMode.h"

namespace records {

using inventory::mdAdd;
using inventory::mdDelete;
using inventory::mdEdit;
using inventory::mdView;

void PicturePanelState::SetBackward(bool enabled) {
  first = enabled;
  prev = enabled;
}

void PicturePanelState::SetForward(bool enabled) {
  last = enabled;
  next = enabled;
}

void PicturePanelState::EnterAddState() {
  picturePage = true;
  navigatePage = false;
  add = true;
  del = false;
  view = false;
  SetBackward(true);
  SetForward(true);
  shown = Page::kPicture;
}

void PicturePanelState::TurnAllOff() {
  picturePage = false;
  navigatePage = false;
  add = false;
  del = false;
  view = false;
}

void PicturePanelState::EnterViewState() {
  picturePage = true;
  navigatePage = true;
  add = false;
  del = false;
  view = true;
}

// With n = 1 in mdEdit, Add, Delete and View are on and the Navigate page is off. With n = 3 in
// mdDelete, the buttons left on are View, Last and Next.
void PicturePanelState::SetForPictures(int n, int mode) {
  picturePage = true;
  navigatePage = n >= 2;
  SetBackward(false);
  SetForward(n >= 2);
  // Only what can act is enabled: a record without pictures has none to view or delete, and only
  // Edit deletes one; a record about to be deleted takes no new one.
  add = mode != mdView && mode != mdDelete;
  del = n >= 1 && mode == mdEdit;
  view = n >= 1;
  shown = Page::kPicture;
}

void PicturePanelState::AfterAddInAddMode() {
  add = true;
  del = false;
}

void PicturePanelState::SetAddDelete(bool enabled) {
  add = enabled;
  del = enabled;
}

void PicturePanelState::AfterFirst(int n) {
  SetForward(n >= 2);
  SetBackward(false);
}

void PicturePanelState::AfterLast(int n) {
  SetBackward(n >= 2);
  SetForward(false);
}

// With n = 3, a step to picture 2 or 3 leaves both directions on, and wrapping to picture 1 turns
// First and Prev off.
void PicturePanelState::AfterNext(int n, bool wrapped) {
  if (n <= 1) return;
  SetForward(n >= 3);
  SetBackward(!wrapped);
}

// With n = 3, wrapping from picture 1 to 3 turns Last and Next off; a step that does not wrap
// leaves both directions on.
void PicturePanelState::AfterPrior(int n, bool wrapped) {
  if (n <= 1) return;
  SetForward(!wrapped && n >= 3);
  SetBackward(true);
}

}  // namespace records
