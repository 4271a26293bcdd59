// The program's word index components over a real inventory database.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "InventoryFixture.h"
#include "wordindex/ff/InventoryWordIndex.h"

namespace rbtest {

class WordIndexFixture : public InventoryFixture {
 protected:
  // The program makes the index before the first record is added; records added before the
  // first make here stand for an inventory filled before it had an index.
  WordIndexFixture() { inventory.SetUpdatesEnabled(false); }

  void Make(std::vector<std::string> fields = {"Name", "Notes", "Kind"}) {
    index.Make(fields);
    inventory.SetUpdatesEnabled(true);
  }

  std::vector<int> Find(const std::string& text) {
    index.rbSearch1.SetSearchFor(text);
    index.rbSearch1.Execute();
    return index.rbSearch1.MatchingLocations();
  }

  rb::InventoryWordIndex index{db.database, inventory, words, match};
};

}  // namespace rbtest
