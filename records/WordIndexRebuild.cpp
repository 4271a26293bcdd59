/*
 * Rebuilds the word index over the columns of the given word-indexed elements. Run collects the
 * columns, opens the Inventory table along its ID index, has the index made and closes the table.
 * With no such column it returns before touching the table or the index.
 */
#include "records/WordIndexRebuild.h"

#include <algorithm>

#include "designer/InventoryElement.h"
#include "inventory/DatabaseErrors.h"
#include "inventory/ElementKind.h"
#include "inventory/InventoryDatabase.h"
#include "platform/UserMessages.h"
#include "records/RecordTable.h"

namespace records {

using namespace designer;
using namespace inventory;

std::vector<std::string> WordIndexRebuild::IndexedColumns(const ElementList& elements) {
  std::vector<std::string> columns;
  for (const auto& element : elements) {
    if (!IsWordIndexed(element->Kind())) continue;
    std::string column = ElementValues::ColumnOf(*element);
    // Elements without a column are skipped and a shared column is listed once, in order of first
    // appearance.
    if (!column.empty() && std::find(columns.begin(), columns.end(), column) == columns.end())
      columns.push_back(std::move(column));
  }
  return columns;
}

void WordIndexRebuild::Run(inventory::InventoryDatabase& data, const ElementList& elements,
                           [[maybe_unused]] platform::UserMessages& messages) {
  const std::vector<std::string> columns = IndexedColumns(elements);
  if (columns.empty()) return;
  ff::TffTable& inventory = data.rbfftCurInventory;
  inventory.SetIndexName(RecordTable::kIdIndex);
  inventory.Open();
  try {
    // The make builds the new index beside the old one and replaces it only when complete.
    data.wordIndex.Make(columns, RecordTable::kIdField);
  } catch (...) {
    // Closing before the rethrow hands the caller the error with the table no longer held open.
    inventory.Close();
    throw;
  }
  inventory.Close();
}

}  // namespace records
