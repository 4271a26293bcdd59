// An inventory table of a folder with its word index, as the program keeps them: the table is
// word-indexed, so every change through it updates the index.
#pragma once

#include <string>

#include "tools/ToolDatabase.h"
#include "wordindex/ff/InventoryWordIndex.h"

namespace tool {

struct ToolWordIndex {
  // The program's inventory table: where a folder's word index belongs when it fits it.
  static constexpr const char* kInventoryTableName = "Inventory";

  ToolWordIndex(const std::string& folder, const std::string& tableName) : db(folder) {
    db.Attach(inventory);
    db.Attach(words);
    db.Attach(match);
    inventory.SetTableName(tableName);
    words.SetTableName(rb::InventoryWordIndex::kWordsTableName);
    match.SetTableName("Match");
  }

  // Reads the index and refuses a table it was not made for: one without every field the index
  // names, or another table than the folder's inventory table when that one fits the index. A
  // change through such a table would put its words into the inventory's index.
  void ReadIndexFor(const std::string& folder);

  ToolDatabase db;
  rb::TrbffTable inventory;
  ff::TffTable words;
  ff::TffTable match;
  rb::InventoryWordIndex index{db.database, inventory, words, match};
};

}  // namespace tool
