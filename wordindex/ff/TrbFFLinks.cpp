/*
 * Each link owns the adapter over its table: the new adapter is handed to the link before the move
 * destroys the old one.
 */
#include "wordindex/ff/TrbFFLinks.h"

namespace rb {

void TrbCustomTextFFLink::SetFfTable(ff::TffTable* table) {
  if (table == table_) return;
  auto adapter = table ? std::make_unique<FFTextDataSet>(*table) : nullptr;
  SetDataSet(adapter.get());
  adapter_ = std::move(adapter);
  table_ = table;
}

// Builds a new adapter even for the same table, so a changed database takes effect.
void TrbCustomWordsFFLink::SetFfTable(ff::TffTable* table, ff::TffDatabase* database) {
  auto adapter = table ? std::make_unique<FFWordsDataSet>(*table) : nullptr;
  if (adapter) adapter->SetDatabase(database);
  SetDataSet(adapter.get());
  adapter_ = std::move(adapter);
  table_ = table;
}

}  // namespace rb
