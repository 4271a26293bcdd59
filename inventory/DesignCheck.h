// What a design must satisfy before any of it is written, so a save never stops half-way with an
// engine error:
//   1. every data element's name makes a column name (it holds more than blanks), and no two data
//      elements make the same column (names equal once blanks are removed, cut to 31 characters,
//      letter case ignored), which would also be the same list table;
//   2. every item of a drop-down's starting list fits the drop-down's length, since the list
//      table keeps items of that length and never cuts one.
#pragma once

#include <optional>
#include <string>

#include "inventory/DesignModel.h"

namespace inventory {

struct DesignCheck {
  // The message (UTF-8) refusing the design, or nothing.
  static std::optional<std::string> Problem(const DesignModel& design);
};

}  // namespace inventory
