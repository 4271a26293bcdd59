// A real inventory database for the word index: an Inventory table (ID, Name, Notes, Price, Kind)
// with its word-indexed table object, and the Words and Match table objects, in a fresh folder.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/client/TffTable.h"
#include "tests/support/LocalDatabase.h"
#include "wordindex/ff/TrbffTable.h"

namespace rbtest {

class InventoryFixture : public ::testing::Test {
 protected:
  InventoryFixture() {
    for (ff::TffTable* table : {static_cast<ff::TffTable*>(&inventory), &words, &match}) db.Attach(*table);
    inventory.SetTableName("Inventory");
    words.SetTableName("Words");
    match.SetTableName("Match");
    inventory.FieldDefs() = {{"ID", ff::ftAutoInc, 0, false, 0},
                             {"Name", ff::ftString, 40, false, 0},
                             {"Notes", ff::ftMemo, 0, false, 0},
                             {"Price", ff::ftCurrency, 0, false, 0},
                             {"Kind", ff::ftString, 20, false, 0}};
    inventory.IndexDefs() = {{"ByID", "ID", ff::ixUnique}};
    inventory.CreateTable();
    inventory.Open();
  }

  // Appends a record through the table object (so an updater sees it); returns its ID.
  int Add(const std::string& name, std::optional<std::string> notes = std::nullopt,
          std::optional<double> price = std::nullopt, std::optional<std::string> kind = std::nullopt) {
    inventory.Append();
    inventory.FieldByName("Name").SetAsString(name);
    if (notes) inventory.FieldByName("Notes").SetAsString(*notes);
    if (price) inventory.FieldByName("Price").SetAsCurrency(*price);
    if (kind) inventory.FieldByName("Kind").SetAsString(*kind);
    inventory.Post();
    return inventory.FieldByName("ID").AsInteger();
  }

  bool GotoRecord(int id) { return inventory.Locate("ID", {std::to_string(id)}); }

  testsupport::LocalDatabase db{"Words"};
  rb::TrbffTable inventory;
  ff::TffTable words;
  ff::TffTable match;
};

}  // namespace rbtest
