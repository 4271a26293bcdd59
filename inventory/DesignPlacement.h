// How elements are placed on a design, as plain values: the Save and Cancel buttons of a blank
// design, each new element with its label 24 pixels above it, the sizes and field lengths each
// kind starts with, the names a new element gets, the lists a drop-down starts with, and where the
// buttons go in the form's bottom-right corner.
#pragma once

#include <string>
#include <vector>

#include "inventory/DesignModel.h"

namespace inventory {

struct PlacingSize {
  int width = 0;  // the width the element is created with
  int height = 0;
  int fieldLength = 0;
};

class DesignPlacement {
 public:
  static constexpr int kButtonWidth = 65;
  static constexpr int kButtonHeight = 25;
  static constexpr int kLabelWidth = 65;
  static constexpr int kLabelHeight = 16;
  static constexpr int kLabelGap = 24;     // from a label's top to its element's
  static constexpr int kMenuOffset = 122;  // from a picture's top to its menu's
  static constexpr int kMenuWidth = 210;
  static constexpr int kMenuHeight = 57;
  // A picture is always this size, whatever its definition row says.
  static constexpr int kPictureWidth = 174;
  static constexpr int kPictureHeight = 116;

  // Whether arming the kind places an element (1 to 6, 8, 15 to 18), and the kind it makes (a
  // drop-down placed with its starting list is a drop-down).
  static bool PlacesElement(int kind);
  static int KindMade(int kind);

  // The prefix of a new element's name ("Text Field ", "Days List " ...) for a kind being placed.
  static std::string NamePrefix(int kind);
  // The size an element is created with and the field length it starts with; a picture has no
  // length and stores 0, as its definition row does.
  static PlacingSize SizeFor(int kind);
  // The width a new element of the kind takes once its field length is applied.
  static int ResultingWidth(int kind);
  // The items a drop-down placed with kind 15 to 18 starts with (Years: thisYear and the nineteen
  // years before it) and the text it shows.
  static std::vector<std::string> StartingList(int kind, int thisYear);
  static std::string StartingText(int kind);

  // Adds the Save and Cancel buttons of a blank design at (1, 1) and makes them the design's.
  static void StartBlankDesign(DesignModel& design);
  // Adds a new element of the kind (1 to 8, 15 to 18) with its label at (x, y), named by its
  // prefix and the number of items + 1; returns the element's index.
  static int PlaceElement(DesignModel& design, int kind, int x, int y, int thisYear);
  // Gives a placed element, its label and its picture menu the name a person typed in its setup.
  static void NameElement(DesignModel& design, int element, const std::string& name);
  // Moves the Save and Cancel buttons into the bottom-right corner of a form of that outer size.
  static void PlaceButtons(DesignModel& design, int formWidth, int formHeight);
};

}  // namespace inventory
