/*
 * Checks that paths asked for in any letter case lead to the entries really on disk. Each test
 * builds its own small tree and compares the resolved path with the true spelling. The trees rely
 * on a file system that tells case apart.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/PathResolver.h"
#include "tests/support/TempFolder.h"

namespace platform {
namespace {

TEST(PathResolver, FindsEntriesWhateverTheirCase) {
  testsupport::TempFolder root;
  root.Write("database/Kitchen/INVENTORYDEF.FF2", "x");
  struct Case {
    const char* asked;
    const char* found;
  } cases[] = {
      {"Database/kitchen/InventoryDef.ff2", "database/Kitchen/INVENTORYDEF.FF2"},
      {"DATABASE/KITCHEN/inventorydef.FF2", "database/Kitchen/INVENTORYDEF.FF2"},
      {"database/Kitchen/INVENTORYDEF.FF2", "database/Kitchen/INVENTORYDEF.FF2"},
  };
  for (const auto& c : cases) EXPECT_EQ(ResolvePath(root / c.asked), root / c.found) << c.asked;
}

// Resolution goes component by component: DATABASE exists as Database and takes that spelling,
// while NewOne and Images do not exist and stay as asked. JoinPath resolves too, and the extra
// slash does not double.
TEST(PathResolver, KeepsTheAskedSpellingForWhatDoesNotExist) {
  testsupport::TempFolder root;
  root.Write("Database/readme", "x");
  EXPECT_EQ(ResolvePath(root / "DATABASE/NewOne/Images"), root / "Database/NewOne/Images");
  EXPECT_EQ(JoinPath(root.Path() + "/", "database"), root / "Database");
}

TEST(PathResolver, PrefersAnExactMatch) {
  // Both a and A exist, so a search without case has two candidates and the exact one must win.
  testsupport::TempFolder root;
  root.Write("a/x", "1");
  root.Write("A/x", "2");
  EXPECT_EQ(ResolvePath(root / "A/x"), root / "A/x");
  EXPECT_EQ(ResolvePath(root / "a/x"), root / "a/x");
}

TEST(PathResolver, ComparesAccentedNamesWithoutCase) {
  // The names differ in the second byte of the accented letter, A9 against 89, which folding ASCII
  // alone would miss.
  EXPECT_TRUE(SameNameNoCase("Caf\xC3\xA9", "CAF\xC3\x89"));
  EXPECT_TRUE(SameNameNoCase("Images", "IMAGES"));
  EXPECT_FALSE(SameNameNoCase("Image", "Images"));
}

TEST(PathResolver, BaseNameIsTheLastComponent) {
  EXPECT_EQ(BaseName("/a/b/Kitchen"), "Kitchen");
  EXPECT_EQ(BaseName("/a/b/Kitchen/"), "Kitchen");
  EXPECT_EQ(BaseName("Kitchen"), "Kitchen");
}

}  // namespace
}  // namespace platform
