// Builds an inventory design as a person places one: each element with its label just above it,
// then the Save and Cancel buttons side by side at the bottom right.
#pragma once

#include <string>
#include <vector>

#include "inventory/DesignModel.h"
#include "inventory/ElementKind.h"

namespace testsupport {

class DesignBuilder {
 public:
  static constexpr int kLabelHeight = 16;
  static constexpr int kLabelGap = 18;

  // An element of a kind with a column (or a picture) whose top-left is (x, y + 18), under its
  // label at (x, y). Names are Windows-1252 bytes.
  DesignBuilder& Add(int kind, const std::string& name, int length, int x, int y, int width, int height,
                     std::vector<std::string> listItems = {}) {
    const int label = design_.Add(Item(inventory::ekLabel, name, 0, x, y, 120, kLabelHeight));
    inventory::DesignItem item = Item(kind, name, length, x, y + kLabelGap, width, height);
    item.label = label;
    item.listItems = std::move(listItems);
    if (kind == inventory::ekPicture) {
      const int element = design_.Add(item);
      const int menu = design_.Add(Item(inventory::ekPictureMenu, name, 0, x, y + kLabelGap + 122, 210, 57));
      design_.Item(element).menu = menu;
    } else {
      design_.Add(item);
    }
    return *this;
  }

  // Places Cancel and Save (Save rightmost, its top-left at (x, y)) and hands over the design.
  inventory::DesignModel Finish(int x, int y) {
    const int save = design_.Add(Item(inventory::ekButton, "Save", 0, x, y, 75, 25));
    const int cancel = design_.Add(Item(inventory::ekButton, "Cancel", 0, x - 85, y, 75, 25));
    design_.SetButtons(save, cancel);
    return std::move(design_);
  }

 private:
  static inventory::DesignItem Item(int kind, const std::string& name, int length, int x, int y, int width,
                                    int height) {
    inventory::DesignItem item;
    item.kind = kind;
    item.name = name;
    item.length = length;
    item.xLoc = x;
    item.yLoc = y;
    item.width = width;
    item.height = height;
    return item;
  }

  inventory::DesignModel design_;
};

}  // namespace testsupport
