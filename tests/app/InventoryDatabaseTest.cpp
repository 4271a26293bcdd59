/*
 * Checks the data module's life over a fresh temporary folder: construction sets up the session
 * and alias, connecting points the alias at a chosen folder, and releasing shuts both down. The
 * alias decides which folder the database opens, so the tests connect first, then open, then ask
 * the engine for the path.
 */
#include "app/InventoryDatabase.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/common/Exceptions.h"
#include "tests/support/TempFolder.h"

namespace app {
namespace {

TEST(InventoryDatabase, StartsWithTheInventoryAliasAndActiveSession) {
  testsupport::TempFolder root;
  InventoryDatabase data(root.Path());
  EXPECT_TRUE(data.ffcInventory.Active());
  EXPECT_TRUE(data.ffsInventory.Active());
  EXPECT_FALSE(data.ffdbInventory.Active());
  std::string path;
  EXPECT_EQ(data.ffseInventory.DatabaseGetAliasPath("Inventory", path, data.ffcInventory.ClientID()), 0);
}

TEST(InventoryDatabase, ConnectRepointsTheAliasAtTheTrimmedFolder) {
  testsupport::TempFolder root;
  std::filesystem::create_directories(root / "Database/Kitchen");
  InventoryDatabase data(root.Path());
  // The blanks around the path must be trimmed, or the path read back below would differ.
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
  // With the alias gone there is nothing to repoint, and the caller learns it from the return
  // value, not an exception.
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
  // The working directory belongs to the whole process, and after a release it is the program
  // folder.
  EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(root.Path()));
}

}  // namespace
}  // namespace app
