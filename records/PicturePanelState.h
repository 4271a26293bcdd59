// Which buttons and pages of the record form's picture panel are enabled, and which page is
// shown, after each thing that happens to the record's pictures. Plain values: the panel applies
// them, the tests check them without a window.
#pragma once

#include <optional>

namespace records {

struct PicturePanelState {
  enum class Page { kPicture, kNavigate, kMisc };

  bool picturePage = true;   // page "Picture" enabled
  bool navigatePage = true;  // page "Navigate" enabled
  bool add = true;
  bool del = true;
  bool view = true;
  bool first = true;
  bool last = true;
  bool prev = true;
  bool next = true;
  std::optional<Page> shown;  // the page brought to the front, when one is

  bool operator==(const PicturePanelState&) const = default;

  // Add mode starts, or a record was saved and the form is empty again: only "Add" is of use.
  void EnterAddState();
  // Edit, Delete and Report work ended (and Edit starts): nothing can be added, deleted or viewed.
  void TurnAllOff();
  // View mode starts: pictures can be looked at, not changed.
  void EnterViewState();
  // A record with n pictures was shown (or a picture added) in a form mode.
  void SetForPictures(int n, int mode);
  // A picture was added in Add mode: another may follow, none can be deleted before the save.
  void AfterAddInAddMode();
  // The "Add" and "Delete" buttons as a form mode leaves them.
  void SetAddDelete(bool enabled);

  // The navigation buttons after a move through n pictures; wrapped is true when "Next" went past
  // the last picture to the first, or "Prev" before the first to the last.
  void AfterFirst(int n);
  void AfterLast(int n);
  void AfterNext(int n, bool wrapped);
  void AfterPrior(int n, bool wrapped);

 private:
  void SetBackward(bool enabled);  // "First" and "Prev"
  void SetForward(bool enabled);   // "Last" and "Next"
};

}  // namespace records
