/*
 * Checks how a folder path and its sub-folder names become one flat list of rows, and which row
 * stands for the listed folder itself.
 */
#include <gtest/gtest.h>

#include "app/FolderRows.h"

namespace app {
namespace {

TEST(FolderRows, ThePathFromTheRootThenTheSubFolders) {
  const std::vector<FolderRow> rows = FolderRows::Of("/home/ann/Database", {"Coins", "Stamps"});
  std::vector<std::string> texts;
  for (const FolderRow& row : rows) texts.push_back(row.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"/", "home", "ann", "Database", "Coins", "Stamps"}));
  EXPECT_EQ(rows[3].depth, 3);
  EXPECT_FALSE(rows[3].subFolder);
  EXPECT_TRUE(rows[4].subFolder);
  EXPECT_EQ(rows[4].depth, 4);
  EXPECT_EQ(FolderRows::ListedFolderRow(rows), 3);
}

TEST(FolderRows, AnEmptyFolderListsOnlyItsPath) {
  // The trailing slash adds no row: "/", "data", "Database" and "Templates" make four, so the
  // listed folder is index 3.
  const std::vector<FolderRow> rows = FolderRows::Of("/data/Database/Templates/", {});
  EXPECT_EQ(rows.size(), 4u);
  EXPECT_EQ(FolderRows::ListedFolderRow(rows), 3);
}

}  // namespace
}  // namespace app
