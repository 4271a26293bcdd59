// RebuildWordIndex: makes the open inventory's word index afresh over the columns of its text,
// memo and drop-down elements, keyed by the record ID. The main window's progress window follows
// the make. Money, quantity, date and time columns are never indexed.
#pragma once

#include <string>
#include <vector>

#include "records/ElementValues.h"

namespace inventory {
class InventoryDatabase;
}
namespace platform {
class UserMessages;
}

namespace records {

class WordIndexRebuild {
 public:
  // The indexed columns, in element order, each once.
  static std::vector<std::string> IndexedColumns(const ElementList& elements);

  // Empties the Words table when there is one ("Error, Cannot open Words table." when it cannot
  // be opened; the make runs all the same), then makes the index. An inventory with nothing to
  // index gets no index. Errors of the make itself are raised.
  static void Run(inventory::InventoryDatabase& data, const ElementList& elements, platform::UserMessages& messages);
};

}  // namespace records
