// One inventory folder of generated records with the program's table objects and word index
// components, for the benchmarks that make and search its index.
#pragma once

#include <string>
#include <vector>

#include "InventoryText.h"
#include "bench/support/BenchReport.h"
#include "engine/client/LocalEngineDatabase.h"
#include "wordindex/ff/InventoryWordIndex.h"

namespace benchtext {

struct InventoryFolder : ff::LocalEngineDatabase {
  explicit InventoryFolder(const std::string& folder) : ff::LocalEngineDatabase("Bench", folder) {
    for (ff::TffTable* table : {static_cast<ff::TffTable*>(&inventory), &words, &match}) Attach(*table);
    inventory.SetTableName("Inventory");
    words.SetTableName("Words");
    match.SetTableName("Match");
  }

  // Loads the stream's records in transactions of a thousand; returns the seconds that took,
  // leaving out the time spent making the records.
  double Load(benchtext::RecordStream& records, bool maker) {
    inventory.FieldDefs() = {{"ID", ff::ftAutoInc, 0, false, 0},
                             {"Name", ff::ftString, 60, false, 0},
                             {"Description", ff::ftMemo, 0, false, 0}};
    if (maker) inventory.FieldDefs().push_back({"Maker", ff::ftString, 60, false, 0});
    inventory.IndexDefs() = {{"ByID", "ID", ff::ixUnique}};
    inventory.CreateTable();
    inventory.Open();
    inventory.SetUpdatesEnabled(false);
    double seconds = 0;
    for (;;) {
      const std::vector<InventoryRecord> batch = records.Batch(1000);
      if (batch.empty()) break;
      bench::Stopwatch watch;
      database.StartTransaction();
      for (const InventoryRecord& record : batch) {
        inventory.Append();
        inventory.FieldByName("Name").SetAsString(record.name);
        inventory.FieldByName("Description").SetAsString(record.description);
        if (maker) inventory.FieldByName("Maker").SetAsString(record.maker);
        inventory.Post();
      }
      database.Commit();
      seconds += watch.Seconds();
    }
    inventory.SetUpdatesEnabled(true);
    return seconds;
  }

  rb::TrbffTable inventory;
  ff::TffTable words;
  ff::TffTable match;
  rb::InventoryWordIndex index{database, inventory, words, match};
};

}  // namespace benchtext
