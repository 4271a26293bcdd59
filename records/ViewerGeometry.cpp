/*
 * Works out the viewer's size, inner layout and place from plain numbers, with no state kept.
 * Layout sets the buttons from Close leftwards, and MinimumWidth is that same row solved for the
 * window's width, so a change to the margins or the number of buttons must be made in both.
 */
#include "records/ViewerGeometry.h"

#include <algorithm>

namespace records {

namespace {

constexpr int kMargin = 7;

}  // namespace

ViewerSize ViewerGeometry::WindowSize(int screenWidth, int screenHeight, int sizeCode) {
  int width = screenWidth;
  int height = screenHeight;
  // 1920 x 1080 stays as it is, 3840 x 1080 becomes 1440 x 1080, and 1080 x 1920 becomes 1080 x
  // 810.
  if (2 * height < width)
    width = height + height / 3;
  else if (width < height)
    height = width * 3 / 4;
  switch (sizeCode) {
    case kFull:
      return {width, height};
    case kHalf:
      // Dividing by 1.43 in integers, rounded down: 1440 x 1080 gives 1006 x 755.
      return {width * 100 / 143, height * 100 / 143};
    case kQuarter:
      return {width / 2, height / 2};
    default:
      return {640, 480};
  }
}

int ViewerGeometry::MinimumWidth(int buttonWidth) {
  // Print's left edge, clientWidth - 16 - 6 * buttonWidth - 5 * 7 + 7, at least 7.
  return 6 * buttonWidth + 5 * kMargin + 16;
}

ViewerLayout ViewerGeometry::Layout(int clientWidth, int clientHeight, int buttonWidth, int buttonHeight) {
  ViewerLayout layout;
  layout.picture = {0, 0, clientWidth - 16, clientHeight - buttonHeight - 15};
  layout.buttonTop = layout.picture.height + kMargin;
  // For a 501 wide window and 75 wide buttons, Close starts at 417 and each further button 82 to
  // its left, which puts Print at 7.
  layout.closeLeft = layout.picture.width - buttonWidth + kMargin;
  layout.quarterLeft = layout.closeLeft - kMargin - buttonWidth;
  layout.halfLeft = layout.quarterLeft - kMargin - buttonWidth;
  layout.fullLeft = layout.halfLeft - kMargin - buttonWidth;
  layout.exportLeft = layout.fullLeft - kMargin - buttonWidth;
  layout.printLeft = layout.exportLeft - kMargin - buttonWidth;
  return layout;
}

ViewerRect ViewerGeometry::PictureArea(int windowWidth, int buttonTop) {
  return {5, 1, windowWidth - 10, buttonTop - 6};
}

int ViewerGeometry::WindowTop(int sizeCode, int mainTop, int mainHeight) {
  return sizeCode == kFull ? 1 : mainTop + mainHeight;
}

ViewerRect ViewerGeometry::FitIntoRoom(ViewerSize size, int left, int top, ViewerRect room, ViewerSize frame) {
  ViewerRect fitted;
  fitted.width = std::min(size.width, room.width - frame.width);
  fitted.height = std::min(size.height, room.height - frame.height);
  const int right = room.left + room.width;
  const int bottom = room.top + room.height;
  // The place uses the size already shrunk above. In a room 1000 wide from 0, a 640 wide window
  // with a 10 wide frame asked for at 500 moves to 350; the outer max comes last, so the room's
  // left edge wins.
  fitted.left = std::max(room.left, std::min(left, right - fitted.width - frame.width));
  fitted.top = std::max(room.top, std::min(top, bottom - fitted.height - frame.height));
  return fitted;
}

}  // namespace records
