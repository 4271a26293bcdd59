// What placing an element of an armed kind makes: its name, the size and field length it is
// created with, and the outline that follows the mouse while it is placed or dragged.
#pragma once

#include <QSize>
#include <QString>
#include <optional>

namespace designer {

struct ElementPlacing {
  // Every placed element has its label this far above it.
  static constexpr int kLabelGap = 24;
  static constexpr int kLabelWidth = 65;
  static constexpr int kLabelHeight = 16;
  // A picture's menu sits this far below the picture.
  static constexpr int kPictureMenuGap = 122;
  static constexpr int kPictureMenuWidth = 210;
  static constexpr int kPictureMenuHeight = 57;
  // The design's Save and Cancel buttons.
  static constexpr int kButtonWidth = 65;
  static constexpr int kButtonHeight = 25;

  struct Creation {
    int elementKind;  // the kind code of the element made (a drop-down being placed makes 14)
    QSize size;       // width and height given at creation
    int fieldLength;  // 0 for kinds whose length has no effect; -1 for a picture, which has none
  };

  // What an armed kind creates; nothing for a kind that places nothing.
  static std::optional<Creation> CreationFor(int armedKind);
  // The name of a new element: its kind's prefix and the element list's count + 1, taken before
  // anything is added ("Text Field 3" in a blank design holding its two buttons).
  static QString NameFor(int armedKind, int elementCount);
  // The outline that follows the mouse while a kind is armed.
  static QSize PlacingOutline(int armedKind);
  // The outline while an element of that kind is dragged; most show their own extent.
  static QSize DragOutline(int kind, QSize extent);
};

}  // namespace designer
