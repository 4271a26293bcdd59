// The exclusive hold taken before an inventory's or a template's folder is deleted, overwritten or
// replaced. The engine locks every table file it has open (exclusive to write, shared to read), in
// this process or another, so the hold is granted only while no program or tool has one of the
// folder's tables open, and while it is held none can open one.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "inventory/TableFileLocks.h"

namespace inventory {

class InventoryHold {
 public:
  // Tries once, without waiting, on every table file directly inside each of the folders; kind
  // ("inventory", "template") is what the refusal calls the folder.
  explicit InventoryHold(const std::vector<std::string>& folders, std::string kind = "inventory");

  bool Held() const { return locks_.AllHeld(); }
  // When not held: the refusal, naming the folder's inventory (or template) and the busy file.
  std::optional<std::string> Refusal() const;

  // The table files (extension "FF2" in any case) directly inside folder.
  static std::vector<std::string> TablesIn(const std::string& folder);

 private:
  std::vector<std::string> folders_;
  std::string kind_;
  TableFileLocks locks_;
};

}  // namespace inventory
