/*
 * Checks the rules for names that go into or come out of a backup archive. PlaceOf turns an entry
 * path into a part and a file name or reports a problem, ArchivePath builds the path back from
 * those two, and InventoryNameProblem judges the name of an inventory. Both tests run a table of
 * cases and compare problems by a piece of their text, so the rest of the wording can change.
 */
#include <gtest/gtest.h>

#include "backup/ArchiveLayout.h"

namespace backup {
namespace {

TEST(ArchiveLayout, PlacesOnlyTheFilesABackupWrites) {
  struct Case {
    const char* path;
    bool accepted;
    // Compared only for accepted paths; the rejected rows carry kInventory just to fill the field.
    Part part;
    // Holds the expected file name when the path is accepted, and a piece of the expected message
    // when it is not.
    const char* nameOrProblem;
  } cases[] = {
      {"inventory/INVENTORY.FF2", true, Part::kInventory, "INVENTORY.FF2"},
      {"inventory/Images/1_1.jpg", true, Part::kImages, "1_1.jpg"},
      {"template/Months.ff2", true, Part::kTemplate, "Months.ff2"},
      {"inventory/a name with blanks.ff2", true, Part::kInventory, "a name with blanks.ff2"},
      {"/etc/passwd", false, Part::kInventory, "is an absolute path"},
      {"/inventory/x", false, Part::kInventory, "is an absolute path"},
      {"inventory/../../x", false, Part::kInventory, "would leave the data folder"},
      {"inventory/Images/../../../x", false, Part::kInventory, "would leave the data folder"},
      {"..", false, Part::kInventory, "would leave the data folder"},
      {"template/..", false, Part::kInventory, "would leave the data folder"},
      {"other/x", false, Part::kInventory, "is not a file of an inventory backup"},
      {"inventory/", false, Part::kInventory, "is not a file of an inventory backup"},
      {"inventory/sub/x", false, Part::kInventory, "is not a file of an inventory backup"},
      {"inventory/Images/sub/x", false, Part::kInventory, "is not a file of an inventory backup"},
      {"inventory/.", false, Part::kInventory, "is not a file of an inventory backup"},
      {"inventory/back\\slash", false, Part::kInventory, "is not a file of an inventory backup"},
      {"inventory/new\nline", false, Part::kInventory, "is not a file of an inventory backup"},
      {"inventory/00000007.ff$", false, Part::kInventory, "work file of the database engine"},
      {"inventory/ffstran.cfg", false, Part::kInventory, "work file of the database engine"},
  };
  for (const Case& c : cases) {
    std::string problem;
    auto place = PlaceOf(c.path, &problem);
    // Ends the test on a mismatch, because the branch below follows place and would otherwise read
    // nameOrProblem in the wrong sense.
    ASSERT_EQ(place.has_value(), c.accepted) << c.path << ": " << problem;
    if (place) {
      EXPECT_EQ(place->part, c.part) << c.path;
      EXPECT_EQ(place->fileName, c.nameOrProblem) << c.path;
      // Round trip: part and name must give back the very path they came from, so
      // "inventory/Images/1_1.jpg" keeps its Images folder.
      EXPECT_EQ(ArchivePath(place->part, place->fileName), c.path);
    } else {
      EXPECT_NE(problem.find(c.nameOrProblem), std::string::npos) << c.path << ": " << problem;
      // The entry has to be quoted exactly as it was given, even when it holds a line break or a
      // backslash.
      EXPECT_NE(problem.find(std::string("\"") + c.path + "\""), std::string::npos) << "names the entry: " << problem;
    }
  }
}

// The two rows of digits mark the limit: 30 characters pass and 31 do not. Blanks are allowed
// inside a name but not at its ends.
TEST(ArchiveLayout, InventoryNamesFollowTheProgramsRule) {
  struct Case {
    const char* name;
    const char* problem;  // nullptr: accepted
  } cases[] = {
      {"Coin Box", nullptr},
      {"a-b_c 09", nullptr},
      {"123456789012345678901234567890", nullptr},
      {"1234567890123456789012345678901", "longer than 30"},
      {"", "cannot be empty"},
      {" Coins", "starts or ends with a blank"},
      {"Coins.old", "holds \".\""},
      {"..", "holds \".\""},
      {"a/b", "holds \"/\""},
      {"templates", "templates folder"},
  };
  for (const Case& c : cases) {
    auto problem = InventoryNameProblem(c.name);
    if (!c.problem) {
      // *problem is evaluated only when the expectation fails, which is when a problem exists, so
      // the empty optional is not dereferenced.
      EXPECT_FALSE(problem) << c.name << ": " << *problem;
    } else {
      // Must be an ASSERT: the next line dereferences the result.
      ASSERT_TRUE(problem) << c.name;
      EXPECT_NE(problem->find(c.problem), std::string::npos) << c.name << ": " << *problem;
    }
  }
}

}  // namespace
}  // namespace backup
