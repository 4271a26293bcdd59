// The files the list picker offers: only list tables, whatever the letter case on disk.
#include <gtest/gtest.h>

#include <filesystem>

#include "records/ListFiles.h"
#include "tests/support/TempFolder.h"

namespace records {
namespace {

// Checks which file names count as drop-down lists, first by name alone and then against a real
// folder. The name check compares whole names without regard to case, so "Inventory2.FF2" is
// offered although "Inventory.ff2" is not.
TEST(ListFiles, TheInventorysOwnFilesAreNeverOffered) {
  const std::pair<const char*, bool> cases[] = {
      {"Colour.FF2", true},     {"ShelfRow.ff2", true},   {"FFSTRAN.CFG", false},      {"ffstran.cfg", false},
      {"INVENTORY.FF2", false}, {"Inventory.ff2", false}, {"InventoryDef.FF2", false}, {"IMAGES.FF2", false},
      {"Words.FF2", false},     {"match.ff2", false},     {"0000002A.FF$", false},     {"Inventory2.FF2", true},
      {"Images.txt", true},
  };
  for (const auto& [name, offered] : cases) EXPECT_EQ(ListFiles::IsListFile(name), offered) << name;
}

TEST(ListFiles, AFolderListsItsListFilesSortedWithoutRegardToCase) {
  testsupport::TempFolder folder;
  for (const char* name : {"shelfrow.FF2", "Colour.FF2", "FFSTRAN.CFG", "Inventory.ff2", "INVENTORYDEF.FF2",
                           "Images.FF2", "WORDS.FF2", "Match.FF2", "Years.FF2"})
    folder.Write(name, "x");
  std::filesystem::create_directory(folder / "Images");
  // This folder's name would pass as a list file, so its absence from the result shows that
  // directories are left out by kind and not by name.
  std::filesystem::create_directory(folder / "Sub.FF2");
  EXPECT_EQ(ListFiles::Of(folder.Path()), (std::vector<std::string>{"Colour.FF2", "shelfrow.FF2", "Years.FF2"}));
  // A folder that doesn't exist gives an empty list instead of an error.
  EXPECT_TRUE(ListFiles::Of(folder / "missing").empty());
}

}  // namespace
}  // namespace records
