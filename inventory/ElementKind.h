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

// What an element of each kind takes part in, declared once for every window and tool that asks.
struct KindAbilities {
  bool hasColumn = false;        // a column of the Inventory table holds its value
  bool wordIndexed = false;      // its words are in the word index (the make's field names)
  bool fieldSearchable = false;  // the Find dialog's field search offers it ("Where")
  bool foundListColumn = false;  // a column of the found list
  bool matchColumn = false;      // a column of the Match table a word search fills
};

constexpr KindAbilities AbilitiesOf(int kind) {
  switch (kind) {
    case ekText:
    case ekDropDown:
      return {.hasColumn = true,
              .wordIndexed = true,
              .fieldSearchable = true,
              .foundListColumn = true,
              .matchColumn = true};
    case ekMemo:
      return {.hasColumn = true, .wordIndexed = true};
    case ekDate:
      return {.hasColumn = true, .foundListColumn = true, .matchColumn = true};
    case ekMoney:
    case ekQuantity:
    case ekTime:
      return {.hasColumn = true, .foundListColumn = true};
    default:
      return {};
  }
}

constexpr bool HasColumn(int kind) { return AbilitiesOf(kind).hasColumn; }
constexpr bool IsWordIndexed(int kind) { return AbilitiesOf(kind).wordIndexed; }
constexpr bool IsFieldSearchable(int kind) { return AbilitiesOf(kind).fieldSearchable; }
constexpr bool IsFoundListColumn(int kind) { return AbilitiesOf(kind).foundListColumn; }
constexpr bool IsMatchColumn(int kind) { return AbilitiesOf(kind).matchColumn; }

}  // namespace inventory
