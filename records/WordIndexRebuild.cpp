#include "records/WordIndexRebuild.h"

#include <algorithm>

#include "app/InventoryDatabase.h"
#include "designer/DatabaseErrors.h"
#include "designer/InventoryComboBox.h"
#include "designer/InventoryMemo.h"
#include "designer/InventoryTextField.h"
#include "platform/UserMessages.h"
#include "records/RecordTable.h"

namespace records {

using namespace designer;

std::vector<std::string> WordIndexRebuild::IndexedColumns(const ElementList& elements) {
  std::vector<std::string> columns;
  for (const auto& element : elements) {
    const bool indexed = dynamic_cast<TInventoryTextField*>(element.get()) != nullptr ||
                         dynamic_cast<TInventoryMemo*>(element.get()) != nullptr ||
                         dynamic_cast<TInventoryComboBox*>(element.get()) != nullptr;
    if (!indexed) continue;
    std::string column = ElementValues::ColumnOf(*element);
    if (!column.empty() && std::find(columns.begin(), columns.end(), column) == columns.end())
      columns.push_back(std::move(column));
  }
  return columns;
}

void WordIndexRebuild::Run(app::InventoryDatabase& data, const ElementList& elements,
                           platform::UserMessages& messages) {
  const std::vector<std::string> columns = IndexedColumns(elements);
  if (columns.empty()) return;
  ff::TffTable& inventory = data.rbfftCurInventory;
  inventory.SetIndexName(RecordTable::kIdIndex);
  inventory.Open();
  try {
    if (data.ffdbInventory.TableExists(rb::InventoryWordIndex::kWordsTableName)) {
      const bool emptied = WithoutDatabaseError([&] {
        data.fftWords.Open();
        data.fftWords.EmptyTable();
        data.fftWords.Close();
      });
      if (!emptied) messages.ShowMessage("Error, Cannot open Words table.");
      data.fftWords.Close();
    }
    data.wordIndex.MakeOver(columns, RecordTable::kIdField);
  } catch (...) {
    inventory.Close();
    throw;
  }
  inventory.Close();
}

}  // namespace records
