// The list editor's geometry, from the longest entry its list keeps (L): the list box is 177
// pixels wide up to L = 20 and L * 8 beyond; the entry field is as wide, 10 pixels right of it;
// "OK" sits centred under the entry with the list's buttons in a column below it; the window ends
// 10 pixels right of the entry; "Save" keeps 10 pixels from the window's right edge and "Cancel"
// 10 pixels left of "Save", both level with the list box's bottom.
#pragma once

#include <QRect>
#include <QSize>

namespace records {

struct ListEditorGeometry {
  QRect list;
  QRect entry;
  QRect ok;
  // "Add", "Insert", "Edit", "Delete" and "Sort", top to bottom.
  QRect add, insert, edit, remove, sort;
  QRect save;
  QRect cancel;
  QSize window;
};

class ListEditorLayout {
 public:
  static constexpr int kMargin = 10;
  static constexpr int kNarrowListWidth = 177;
  static constexpr int kNarrowUpTo = 20;
  static constexpr int kPixelsPerCharacter = 8;

  static int ListWidthFor(int maxLength);
  static ListEditorGeometry For(int maxLength);
};

}  // namespace records
