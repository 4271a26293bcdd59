// Element kind codes as stored in the Type column of an inventory's definition table.
// The numbers are on disk: never renumber them. Code 7 is unused.
#pragma once

namespace inventory {

enum TElementKind : int {
  ekPicture = 1,
  ekText = 2,
  ekMoney = 3,
  ekQuantity = 4,
  ekDate = 5,
  ekTime = 6,
  ekMemo = 8,
  ekButton = 9,
  ekSaveButton = 10,
  ekCancelButton = 11,
  ekLabel = 12,
  ekPictureMenu = 13,
  ekDropDown = 14,
  // A drop-down element being placed, by the list it starts with.
  ekDropDownEmpty = 15,
  ekDropDownDays = 16,
  ekDropDownMonths = 17,
  ekDropDownYears = 18,
};

inline bool IsDropDownPlacingKind(int kind) { return kind >= ekDropDownEmpty && kind <= ekDropDownYears; }

}  // namespace inventory
