/*
 * Checks which pages and buttons of the picture panel are on after a change of mode, of the number
 * of pictures or of the current picture, using the plain state object without widgets or tables. A
 * test sets the flags to a known start, makes one or more calls and compares the flags as a text
 * of plus and minus signs. The start matters: that a call leaves a flag alone shows only if the
 * flag began at the other value.
 */
#include <gtest/gtest.h>

#include "inventory/FormMode.h"
#include "records/PicturePanelState.h"

namespace records {
namespace {

using inventory::mdAdd;
using inventory::mdDelete;
using inventory::mdEdit;
using inventory::mdReport;
using inventory::mdView;
using Page = PicturePanelState::Page;

// The buttons as a compact text, so a table row reads like the panel: pages P N, then
// Add Delete View, then First Last Prev Next; "+" on, "-" off.
std::string Buttons(const PicturePanelState& s) {
  std::string text;
  for (bool on : {s.picturePage, s.navigatePage}) text += on ? '+' : '-';
  text += ' ';
  for (bool on : {s.add, s.del, s.view}) text += on ? '+' : '-';
  text += ' ';
  for (bool on : {s.first, s.last, s.prev, s.next}) text += on ? '+' : '-';
  return text;
}

// The default state has all nine flags on, which the navigation cases below count on too.
PicturePanelState AllOn() { return {}; }

PicturePanelState AllOff() {
  PicturePanelState state;
  state.picturePage = state.navigatePage = state.add = state.del = state.view = false;
  state.first = state.last = state.prev = state.next = false;
  return state;
}

TEST(PicturePanelState, ModeStates) {
  // Starting from all off proves that the add state turns on the four navigation buttons itself,
  // although their page stays off.
  PicturePanelState add = AllOff();
  add.EnterAddState();
  EXPECT_EQ(Buttons(add), "+- +-- ++++");
  EXPECT_EQ(add.shown, Page::kPicture);

  PicturePanelState off = AllOn();
  off.TurnAllOff();
  // The navigation buttons are left as they were.
  EXPECT_EQ(Buttons(off), "-- --- ++++");

  PicturePanelState view = AllOff();
  view.EnterViewState();
  EXPECT_EQ(Buttons(view), "++ --+ ----");
}

// With two or more pictures the first one is current, so First and Prev are off while Last and
// Next are on. For example, 5 pictures in mdEdit give "++ +++ -+-+", while 1 picture turns off the
// navigation page and its four buttons.
TEST(PicturePanelState, ButtonsForTheNumberOfPicturesInEachMode) {
  const struct {
    int n;
    int mode;
    const char* buttons;
  } cases[] = {
      {0, mdEdit, "+- +-- ----"},   {1, mdEdit, "+- +++ ----"},   {2, mdEdit, "++ +++ -+-+"},
      {5, mdEdit, "++ +++ -+-+"},   {1, mdAdd, "+- +-+ ----"},    {3, mdAdd, "++ +-+ -+-+"},
      {0, mdView, "+- --- ----"},   {1, mdView, "+- --+ ----"},   {2, mdView, "++ --+ -+-+"},
      {0, mdDelete, "+- --- ----"}, {2, mdDelete, "++ --+ -+-+"}, {2, mdReport, "++ +-+ -+-+"},
  };
  for (const auto& c : cases) {
    // The same result from both starts means that SetForPictures sets all nine flags and keeps
    // nothing from the record shown before.
    for (const PicturePanelState& before : {AllOn(), AllOff()}) {
      PicturePanelState state = before;
      state.SetForPictures(c.n, c.mode);
      EXPECT_EQ(Buttons(state), c.buttons) << c.n << " pictures, mode " << c.mode;
      EXPECT_EQ(state.shown, Page::kPicture);
    }
  }
}

TEST(PicturePanelState, AddingInAddModeKeepsDeleteOff) {
  PicturePanelState state = AllOff();
  state.SetForPictures(2, mdAdd);
  state.AfterAddInAddMode();
  EXPECT_TRUE(state.add);
  EXPECT_FALSE(state.del);
}

TEST(PicturePanelState, ModeControlsSetAddAndDelete) {
  PicturePanelState state = AllOn();
  state.SetAddDelete(false);
  EXPECT_EQ(Buttons(state), "++ --+ ++++");
  state.SetAddDelete(true);
  EXPECT_EQ(Buttons(state), "++ +++ ++++");
}

// Navigation leaves the pages and Add, Delete, View alone; only First Last Prev Next change.
std::string Navigation(const PicturePanelState& s) { return Buttons(s).substr(7); }

TEST(PicturePanelState, NavigationButtonsAfterEachMove) {
  enum Move { kFirst, kLast, kNext, kPrior };
  const struct {
    const char* name;
    Move move;
    int n;
    // True when the step went round the end: Next from the third of 3 lands on the first, giving
    // "-+-+" as First does.
    bool wrapped;
    const char* before;  // First Last Prev Next
    const char* after;
  } cases[] = {
      {"First of 1", kFirst, 1, false, "++++", "----"},
      {"First of 3", kFirst, 3, false, "++++", "-+-+"},
      {"Last of 1", kLast, 1, false, "++++", "----"},
      {"Last of 2", kLast, 2, false, "----", "+-+-"},
      {"Next to the second of 2", kNext, 2, false, "-+-+", "+-+-"},
      {"Next within 3", kNext, 3, false, "-+-+", "++++"},
      {"Next round to the first of 3", kNext, 3, true, "++++", "-+-+"},
      {"Next with 1 changes nothing", kNext, 1, true, "-+-+", "-+-+"},
      {"Prev round to the last of 3", kPrior, 3, true, "-+-+", "+-+-"},
      {"Prev within 3", kPrior, 3, false, "+-+-", "++++"},
      {"Prev to the first of 2", kPrior, 2, false, "+-+-", "+-+-"},
      {"Prev with 1 changes nothing", kPrior, 1, true, "----", "----"},
  };
  for (const auto& c : cases) {
    PicturePanelState state;
    state.first = c.before[0] == '+';
    state.last = c.before[1] == '+';
    state.prev = c.before[2] == '+';
    state.next = c.before[3] == '+';
    switch (c.move) {
      case kFirst:
        state.AfterFirst(c.n);
        break;
      case kLast:
        state.AfterLast(c.n);
        break;
      case kNext:
        state.AfterNext(c.n, c.wrapped);
        break;
      case kPrior:
        state.AfterPrior(c.n, c.wrapped);
        break;
    }
    EXPECT_EQ(Navigation(state), c.after) << c.name;
    // Two pages, three buttons and a blank after each group make seven characters, which must stay
    // as the default state has them.
    EXPECT_EQ(Buttons(state).substr(0, 7), "++ +++ ") << c.name;
  }
}

}  // namespace
}  // namespace records
