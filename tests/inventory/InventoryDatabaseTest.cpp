/*
 * Checks how one set of database objects is pointed at different inventory folders and what must
 * follow each switch. Constructing it gives an active client and session with an Inventory alias,
 * while the database stays closed. Connecting repoints that alias, and a later Open then uses the
 * new folder. The current inventory table and the word index share this connection, so the last
 * test moves between two folders to show that searches and index updates move along.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/common/Exceptions.h"
#include "inventory/InventoryDatabase.h"
#include "tests/support/TempFolder.h"

namespace inventory {
namespace {

TEST(InventoryDatabase, StartsWithTheInventoryAliasAndActiveSession) {
  testsupport::TempFolder root;
  InventoryDatabase data(root.Path());
  EXPECT_TRUE(data.ffcInventory.Active());
  EXPECT_TRUE(data.ffsInventory.Active());
  EXPECT_FALSE(data.ffdbInventory.Active());
  std::string path;
  // Zero is the engine's success code: the alias exists. The path it returns is not compared here.
  EXPECT_EQ(data.ffseInventory.DatabaseGetAliasPath("Inventory", path, data.ffcInventory.ClientID()), 0);
}

TEST(InventoryDatabase, ConnectRepointsTheAliasAtTheTrimmedFolder) {
  testsupport::TempFolder root;
  std::filesystem::create_directories(root / "Database/Kitchen");
  InventoryDatabase data(root.Path());
  // The blanks around the folder must be gone by the time the alias is set, as the path read back
  // below has none.
  ASSERT_TRUE(data.ConnectInventoryFolder("  " + (root / "Database/Kitchen") + " "));
  data.ffdbInventory.Open();
  EXPECT_EQ(data.ffseInventory.DatabasePath(data.ffdbInventory.DatabaseID()), root / "Database/Kitchen");
  // Connecting again closes the open database first and points at the new folder.
  std::filesystem::create_directories(root / "Database/Garage");
  ASSERT_TRUE(data.ConnectInventoryFolder(root / "Database/Garage"));
  EXPECT_FALSE(data.ffdbInventory.Active());
  data.ffdbInventory.Open();
  EXPECT_EQ(data.ffseInventory.DatabasePath(data.ffdbInventory.DatabaseID()), root / "Database/Garage");
}

TEST(InventoryDatabase, ConnectFailsQuietlyWithoutTheAlias) {
  testsupport::TempFolder root;
  InventoryDatabase data(root.Path());
  // Takes away the alias that the constructor registered. Connecting then reports false instead of
  // throwing.
  data.ffsInventory.DeleteAlias("Inventory");
  EXPECT_FALSE(data.ConnectInventoryFolder(root.Path()));
}

TEST(InventoryDatabase, ReleaseClosesTheDatabaseAndTheSession) {
  testsupport::TempFolder root;
  InventoryDatabase data(root.Path());
  ASSERT_TRUE(data.ConnectInventoryFolder(root.Path()));
  data.ffdbInventory.Open();
  data.ReleaseDatabase();
  EXPECT_FALSE(data.ffdbInventory.Active());
  EXPECT_FALSE(data.ffsInventory.Active());
  // The working directory belongs to the whole process, not to this object. After the release it
  // is the data root, not an inventory folder.
  EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(root.Path()));
}

// Fills the connected folder with an Inventory of these names and makes its word index.
void MakeIndexedInventory(InventoryDatabase& data, const std::vector<std::string>& names) {
  ff::TffTable& inventory = data.rbfftCurInventory;
  // ID numbers itself from 1 in the order of appending, so the searches can expect "saw", "hammer
  // saw" and "drill" as 1, 2 and 3.
  inventory.FieldDefs() = {{"ID", ff::ftAutoInc, 0, false, 0}, {"Name", ff::ftString, 40, false, 0}};
  inventory.IndexDefs() = {{"ByID", "ID", ff::ixUnique}};
  inventory.CreateTable();
  inventory.Open();
  // Updates stay off while the rows go in, because the index is only made at the end, from all
  // rows at once. They must be on again afterwards, or later posts would not reach the index.
  data.rbfftCurInventory.SetUpdatesEnabled(false);
  for (const std::string& name : names) {
    inventory.Append();
    inventory.FieldByName("Name").SetAsString(name);
    inventory.Post();
  }
  data.rbfftCurInventory.SetUpdatesEnabled(true);
  data.wordIndex.Make({"Name"});
}

std::vector<int> Search(InventoryDatabase& data, const std::string& text) {
  // The text must be set before Execute, and the locations read after it, as they are the result
  // of that run.
  data.wordIndex.rbSearch1.SetSearchFor(text);
  data.wordIndex.rbSearch1.Execute();
  return data.wordIndex.rbSearch1.MatchingLocations();
}

TEST(InventoryDatabase, TheWordIndexFollowsTheConnectedInventory) {
  testsupport::TempFolder root;
  std::filesystem::create_directories(root / "Database/Kitchen");
  std::filesystem::create_directories(root / "Database/Garage");
  InventoryDatabase data(root.Path());
  ASSERT_TRUE(data.ConnectInventoryFolder(root / "Database/Garage"));
  MakeIndexedInventory(data, {"saw", "hammer saw", "drill"});
  ASSERT_TRUE(data.ConnectInventoryFolder(root / "Database/Kitchen"));
  MakeIndexedInventory(data, {"pan", "pot"});
  EXPECT_EQ(Search(data, "pan"), std::vector<int>{1});

  // What the search knew of the kitchen's index (its words, its records) must not answer for
  // the garage.
  ASSERT_TRUE(data.ConnectInventoryFolder(root / "Database/Garage"));
  // The kitchen has just answered 1 for this word, so a result kept from there would show up here.
  EXPECT_EQ(Search(data, "pan"), std::vector<int>{});
  EXPECT_EQ(Search(data, "saw"), (std::vector<int>{1, 2}));
  EXPECT_EQ(Search(data, "drill"), std::vector<int>{3});
  // And the updater adds to the garage's index, not the kitchen's.
  data.rbfftCurInventory.Open();
  data.rbfftCurInventory.Append();
  data.rbfftCurInventory.FieldByName("Name").SetAsString("pan saw");
  data.rbfftCurInventory.Post();
  // The new row is the garage's fourth. The same search gave 1 and 2 before the post, so an answer
  // remembered from then would lack the 4.
  EXPECT_EQ(Search(data, "saw"), (std::vector<int>{1, 2, 4}));
}

}  // namespace
}  // namespace inventory
