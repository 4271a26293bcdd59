// Exporting an inventory's records as a file of values: a header row (ID, each data element's name
// in tab order, and Pictures when the design has a picture element), then one row per record in
// ID order, its pictures listed by their file names ("17_1.jpg;17_2.gif").
#pragma once

#include <cstdint>
#include <ostream>

#include "transfer/TransferProgress.h"

namespace inventory {
class InventoryDatabase;
}
namespace platform {
class UserMessages;
}

namespace transfer {

class InventoryExport {
 public:
  // The program's database objects, connected to the inventory's folder.
  InventoryExport(inventory::InventoryDatabase& data, platform::UserMessages& messages);

  // Writes every record; returns how many. Raises std::runtime_error when the definition cannot
  // be read or the stream fails, and the engine's errors as the engine raises them.
  int64_t Write(std::ostream& out, char delimiter, TransferProgress* progress = nullptr);

 private:
  inventory::InventoryDatabase& data_;
  platform::UserMessages& messages_;
};

}  // namespace transfer
