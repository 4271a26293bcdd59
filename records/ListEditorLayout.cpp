/*
 * Computes the rectangles from left to right, each from the one before, so a change to the list
 * width moves the entry, the buttons and the window edge with it. Heights and tops do not depend
 * on the length.
 */
#include "records/ListEditorLayout.h"

namespace records {

namespace {

constexpr int kListTop = 10;
constexpr int kListHeight = 260;
constexpr int kEntryHeight = 22;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;
constexpr int kOkGap = 8;
constexpr int kFirstListButtonTop = 80;
constexpr int kListButtonPitch = 30;

}  // namespace

int ListEditorLayout::ListWidthFor(int maxLength) {
  return maxLength <= kNarrowUpTo ? kNarrowListWidth : maxLength * kPixelsPerCharacter;
}

// For a length of 30 the width is 240: the entry starts at 260, the button column at 260 + 165 / 2
// = 342, and the window is 510 by 280 with "Save" at 425 and "Cancel" at 340.
ListEditorGeometry ListEditorLayout::For(int maxLength) {
  ListEditorGeometry g;
  const int width = ListWidthFor(maxLength);
  g.list = QRect(kMargin, kListTop, width, kListHeight);
  g.entry = QRect(g.list.x() + g.list.width() + kMargin, kListTop, width, kEntryHeight);
  const int buttonLeft = g.entry.x() + (g.entry.width() - kButtonWidth) / 2;
  g.ok = QRect(buttonLeft, g.entry.y() + g.entry.height() + kOkGap, kButtonWidth, kButtonHeight);
  QRect* column[] = {&g.add, &g.insert, &g.edit, &g.remove, &g.sort};
  for (int i = 0; i < 5; ++i)
    *column[i] = QRect(buttonLeft, kFirstListButtonTop + i * kListButtonPitch, kButtonWidth, kButtonHeight);
  const int listBottom = g.list.y() + g.list.height();
  g.window = QSize(g.entry.x() + g.entry.width() + kMargin, listBottom + kMargin);
  g.save = QRect(g.window.width() - kMargin - kButtonWidth, listBottom - kButtonHeight, kButtonWidth, kButtonHeight);
  g.cancel = QRect(g.save.x() - kMargin - kButtonWidth, g.save.y(), kButtonWidth, kButtonHeight);
  return g;
}

}  // namespace records
