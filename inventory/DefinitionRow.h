// One row of an inventory's definition table: an element, label or button of the form as plain
// values. Names are Windows-1252 bytes, as stored.
#pragma once

#include <string>
#include <vector>

namespace inventory {

struct DefinitionRow {
  int type = 0;  // an element kind code (ElementKind.h)
  std::string name;
  int length = 0;
  int xLoc = 0;
  int yLoc = 0;
  int width = 0;
  int height = 0;
  // The element's place in the form's tab sequence; a label carries its element's (-1: none).
  int tabOrder = 0;

  bool operator==(const DefinitionRow&) const = default;
};

using DefinitionRows = std::vector<DefinitionRow>;

}  // namespace inventory
