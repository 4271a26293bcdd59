// A data root with the program's database objects, inventories of chosen elements saved as the
// naming dialog saves them, and the import, export and search the transfer tests drive.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "inventory/DesignPlacement.h"
#include "inventory/ElementKind.h"
#include "inventory/InventoryCatalogue.h"
#include "inventory/InventoryDatabase.h"
#include "platform/ProgramFolder.h"
#include "tests/support/FolderSnapshot.h"
#include "tests/support/RecordedMessages.h"
#include "tests/support/TempFolder.h"
#include "transfer/ImportRefused.h"
#include "transfer/InventoryExport.h"
#include "transfer/InventoryImport.h"

namespace transfer::testing {

namespace fs = std::filesystem;
using testsupport::Changes;
using testsupport::Snapshot;

struct ElementSpec {
  int kind;  // 1 to 8, or 15 to 18 for a drop-down with its starting list
  std::string name;
  int length = 0;  // 0: the kind's own
};

// One element of every kind, names with blanks.
inline std::vector<ElementSpec> EveryKind() {
  // The order here is the column order of an export. Photo gives no column under its own name but
  // brings the Pictures column. Shelf Row starts with an empty list and Month with the twelve
  // months.
  return {{inventory::ekText, "Serial No", 20},
          {inventory::ekMoney, "Price"},
          {inventory::ekQuantity, "Count"},
          {inventory::ekDate, "Bought On"},
          {inventory::ekTime, "At"},
          {inventory::ekMemo, "Notes"},
          {inventory::ekDropDownEmpty, "Shelf Row", 10},
          {inventory::ekDropDownMonths, "Month", 8},
          {inventory::ekPicture, "Photo"}};
}

// The helpers that work on an inventory connect its folder and release the database again, so a
// test calls them with nothing connected. A test that connects by itself must release at its end.
class InventoryFixture : public ::testing::Test {
 protected:
  // Runs after the members are constructed, so data already holds the root's path when the layout
  // is made there.
  InventoryFixture() { platform::ProgramFolder::EnsureLayout(root.Path(), nullptr); }

  // Places the elements one below another, 224 apart: the first at 8, the second at 232.
  static inventory::DesignModel Design(const std::vector<ElementSpec>& specs) {
    inventory::DesignModel design;
    inventory::DesignPlacement::StartBlankDesign(design);
    int y = 8;
    for (const ElementSpec& spec : specs) {
      const int element = inventory::DesignPlacement::PlaceElement(design, spec.kind, 8, y, 2003);
      inventory::DesignPlacement::NameElement(design, element, spec.name);
      // Length 0 leaves what PlaceElement set for the kind.
      if (spec.length > 0) design.Item(element).length = spec.length;
      y += 224;
    }
    // After the loop y is one step past the last element, so the buttons come below them all.
    inventory::DesignPlacement::PlaceButtons(design, 400, y + 66);
    return design;
  }

  // Saves the inventory and returns its folder; the database is released afterwards.
  std::string MakeInventory(const std::string& name, const std::vector<ElementSpec>& specs = EveryKind()) {
    // EXPECT and not ASSERT, because a fatal check returns without a value and cannot stand in a
    // function that returns one.
    EXPECT_EQ(catalogue.SaveDesignAsInventory(name, Design(specs)), inventory::SaveOutcome::Saved);
    data.ReleaseDatabase();
    return catalogue.InventoryFolderOf(name);
  }

  // With the default name each call replaces the file before it, and refusals that name the file
  // can expect files/records.csv.
  std::string WriteFile(const std::string& text, const std::string& name = "records.csv") {
    return root.Write("files/" + name, text);
  }

  ImportSummary Import(const std::string& folder, const std::string& text, ImportOptions options = {}) {
    const std::string file = WriteFile(text);
    EXPECT_TRUE(data.ConnectInventoryFolder(folder));
    // Run leaves by an exception when it refuses a file. The destructor releases the database on
    // that way too, so that the next helper can connect again.
    struct Release {
      inventory::InventoryDatabase& data;
      ~Release() { data.ReleaseDatabase(); }
    } release{data};
    return InventoryImport(data, folder, messages).Run(file, options);
  }

  // The import's refusal message; "" when it was not refused.
  std::string Refusal(const std::string& folder, const std::string& text, ImportOptions options = {}) {
    // Other exceptions pass through and fail the test, so only a true refusal yields a message.
    try {
      Import(folder, text, options);
    } catch (const ImportRefused& e) {
      return e.what();
    }
    return "";
  }

  std::string Export(const std::string& folder, char delimiter = ',') {
    EXPECT_TRUE(data.ConnectInventoryFolder(folder));
    // The export is kept in memory, so that a test can compare it whole.
    std::ostringstream out;
    InventoryExport(data, messages).Write(out, delimiter);
    data.ReleaseDatabase();
    return out.str();
  }

  std::vector<int> Search(const std::string& folder, const std::string& words) {
    EXPECT_TRUE(data.ConnectInventoryFolder(folder));
    rb::InventoryWordIndex& index = data.wordIndex;
    index.Reinitialize();
    // The words are given in the tables' Windows-1252 bytes, not in UTF-8: é is the single byte
    // E9.
    index.rbSearch1.SetSearchFor(words);
    index.rbSearch1.Execute();
    // Kept in a vector of its own, as the database is released before the return. The locations
    // are record IDs.
    std::vector<int> found = index.rbSearch1.MatchingLocations();
    data.ReleaseDatabase();
    return found;
  }

  std::vector<std::string> ListItems(const std::string& folder, const std::string& element) {
    EXPECT_TRUE(data.ConnectInventoryFolder(folder));
    // An element without a stored list gives an empty vector, the same as one whose list is empty.
    std::vector<std::string> items =
        data.Definition(messages).Lists().ReadItems(element).value_or(std::vector<std::string>{});
    data.ReleaseDatabase();
    return items;
  }

  // Declared first and so destroyed last: the folder is removed only after the objects working in
  // it are gone.
  testsupport::TempFolder root;
  inventory::InventoryDatabase data{root.Path()};
  testsupport::RecordedMessages messages;
  // Uses data and messages, and so must be declared after them.
  inventory::InventoryCatalogue catalogue{data, messages};
};

}  // namespace transfer::testing
