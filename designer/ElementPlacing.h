// What placing an element of an armed kind makes: its name, the size and field length it is
// created with, and the outline that follows the mouse while it is placed or dragged.
#pragma once

#include <QSize>
#include <QString>
#include <optional>

#include "inventory/DesignPlacement.h"

namespace designer {

struct ElementPlacing {
  // The sizes and gaps of inventory::DesignPlacement, which the tool and the saved design share.
  using Table = inventory::DesignPlacement;
  static constexpr int kLabelGap = Table::kLabelGap;
  static constexpr int kLabelWidth = Table::kLabelWidth;
  static constexpr int kLabelHeight = Table::kLabelHeight;
  static constexpr int kPictureMenuGap = Table::kMenuOffset;
  static constexpr int kPictureMenuWidth = Table::kMenuWidth;
  static constexpr int kPictureMenuHeight = Table::kMenuHeight;
  static constexpr int kButtonWidth = Table::kButtonWidth;
  static constexpr int kButtonHeight = Table::kButtonHeight;

  struct Creation {
    int elementKind;  // the kind code of the element made (a drop-down being placed makes 14)
    QSize size;       // width and height given at creation
    int fieldLength;  // 0 for kinds whose length has no effect or, like a picture, have none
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
