// An inventory table of a folder with its word index, as the program keeps them: the table is
// word-indexed, so every change through it updates the index.
#pragma once

#include <string>

#include "tools/ToolDatabase.h"
#include "wordindex/ff/InventoryWordIndex.h"

namespace tool {

struct ToolWordIndex {
  ToolWordIndex(const std::string& folder, const std::string& tableName) : db(folder) {
    db.Attach(inventory);
    db.Attach(words);
    db.Attach(match);
    inventory.SetTableName(tableName);
    words.SetTableName(rb::InventoryWordIndex::kWordsTableName);
    match.SetTableName("Match");
  }

  ToolDatabase db;
  rb::TrbffTable inventory;
  ff::TffTable words;
  ff::TffTable match;
  rb::InventoryWordIndex index{db.database, inventory, words, match};
};

}  // namespace tool
