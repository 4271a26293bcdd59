// The picture viewer's arithmetic: its size for a size code on a screen, where its picture area
// and buttons go inside it, and where it opens. Plain integers, so the tests check it without a
// window.
#pragma once

namespace records {

struct ViewerRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool operator==(const ViewerRect&) const = default;
};

struct ViewerSize {
  int width = 0;
  int height = 0;
  bool operator==(const ViewerSize&) const = default;
};

// Buttons along the bottom, right to left: Close, then these each 7 pixels left of the one before.
struct ViewerLayout {
  ViewerRect picture;
  int buttonTop = 0;
  int closeLeft = 0;
  int quarterLeft = 0;
  int halfLeft = 0;
  int fullLeft = 0;
  int exportLeft = 0;
  int printLeft = 0;
};

class ViewerGeometry {
 public:
  static constexpr int kFull = 13;
  static constexpr int kHalf = 14;
  static constexpr int kQuarter = 15;

  // A very wide screen (twice as wide as high, or more) is taken as a 4:3 screen of its height; a
  // portrait screen as a 4:3 screen of its width. Full keeps that, half divides each side by 1.43,
  // quarter by 2; any other code gives 640 x 480.
  static ViewerSize WindowSize(int screenWidth, int screenHeight, int sizeCode);

  // The narrowest window whose row of six buttons (this wide) stays inside it, 7 pixels from the
  // left edge: on a small screen the quarter size would otherwise cut off "Print" and "Export".
  static int MinimumWidth(int buttonWidth);

  // The picture area and the buttons inside a window of this inner size, for buttons of this size
  // (all buttons are alike).
  static ViewerLayout Layout(int clientWidth, int clientHeight, int buttonWidth, int buttonHeight);

  // The picture area as it is finally set: 5 in from the left, 1 from the top, 10 narrower than the
  // window and ending 6 above the buttons.
  static ViewerRect PictureArea(int windowWidth, int buttonTop);

  // The window's top: just below the main window, or the top of the screen for the full size.
  static int WindowTop(int sizeCode, int mainTop, int mainHeight);

  // The window's place (its frame's top left) and inner size in the room a screen leaves for
  // windows (without its panels), with a frame this big around it: a size that would run past
  // the room shrinks, and a window that would run past its bottom moves up, so the buttons along
  // the bottom are always on screen.
  static ViewerRect FitIntoRoom(ViewerSize size, int left, int top, ViewerRect room, ViewerSize frame);
};

}  // namespace records
