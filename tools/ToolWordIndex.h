// An inventory table of a folder with its word index, as the program keeps them: the table is
// word-indexed, so every change through it updates the index.
#pragma once

#include <string>

#include "inventory/RecordRemoval.h"
#include "platform/PathResolver.h"
#include "tools/ToolDatabase.h"
#include "wordindex/ff/InventoryWordIndex.h"

namespace tool {

struct ToolWordIndex {
  // The program's inventory table: where a folder's word index belongs when it fits it.
  static constexpr const char* kInventoryTableName = "Inventory";
  static constexpr const char* kImagesTableName = "Images";

  ToolWordIndex(const std::string& folder, const std::string& tableName) : db(folder), folder_(folder) {
    db.Attach(inventory);
    db.Attach(words);
    db.Attach(match);
    db.Attach(images);
    inventory.SetTableName(tableName);
    // Only the inventory table's records have pictures.
    if (platform::SameNameNoCase(tableName, kInventoryTableName)) images.SetTableName(kImagesTableName);
    words.SetTableName(rb::InventoryWordIndex::kWordsTableName);
    match.SetTableName("Match");
  }

  // Reads the index and refuses a table it was not made for: one without every field the index
  // names, or another table than the folder's inventory table when that one fits the index. A
  // change through such a table would put its words into the inventory's index.
  void ReadIndexFor(const std::string& folder);
  // The objects a record change goes through, the pictures in the folder's Images folder.
  inventory::RecordTables Tables();

  ToolDatabase db;
  rb::TrbffTable inventory;
  ff::TffTable words;
  ff::TffTable match;
  ff::TffTable images;
  rb::InventoryWordIndex index{db.database, inventory, words, match};

 private:
  std::string folder_;
};

}  // namespace tool
