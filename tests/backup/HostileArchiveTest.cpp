/*
 * Builds tar archives that a restore must refuse, and checks that the refusal carries the expected
 * message and changes nothing on disk. HostileCases pairs lists of entries with messages,
 * TarBuilder turns the entries into bytes, and ExpectRefused writes those to a file, runs
 * RestoreInventory on it and compares the folder tree before and after. The fixture puts a sample
 * inventory in place first, so a restore that deleted or overwrote it would show as a difference.
 * Further tests cover the manifest, the name given for the restore and damaged files.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "backup/BackupError.h"
#include "backup/InventoryBackup.h"
#include "backup/InventoryRestore.h"
#include "tests/backup/BackupFixtures.h"
#include "tests/backup/TarBuilder.h"
#include "tests/support/TempFolder.h"

namespace backup {
namespace {

using backuptest::TarBuilder;
using backuptest::TarEntry;

// Goes into the cases so that they are refused for the fault under test and not for lacking a
// definition, which is a refusal of its own.
const TarEntry kDefinition{"inventory/InventoryDef.ff2", "the design"};
const TarEntry kPicture{"inventory/Images/1_1.jpg", "a picture"};

// The message need only be a part of the error's text, so a case may leave out the beginning or
// the end.
struct Case {
  const char* label;
  std::vector<TarEntry> entries;
  const char* message;
};

std::vector<Case> HostileCases() {
  TarEntry badSum = kPicture;
  // The manifest gets the sum and size of these 15 bytes while the archive carries the 9 bytes of
  // "a picture".
  badSum.listedData = "another picture";
  TarEntry huge{"inventory/Images/huge.jpg", ""};
  // 2^40 is 1099511627776, too large for the octal size field, so the header holds it in base 256.
  // No data follows it.
  huge.claimedSize = uint64_t{1} << 40;
  TarEntry unlisted = kPicture;
  unlisted.listed = false;
  TarEntry missing = kPicture;
  // Archive skips the entry itself but still lists it in the manifest.
  missing.present = false;
  // Links, the device and the folder are not regular files, so the manifest does not list them
  // either. Their messages show that the entry's type is what gets reported, not its absence from
  // the manifest.
  return {
      {"a sum that does not match",
       {kDefinition, badSum},
       "the SHA-256 sum of \"inventory/Images/1_1.jpg\" does not match the manifest"},
      {"an absolute path",
       {kDefinition, {"/tmp/quillery-escape", "x"}},
       "the archive entry \"/tmp/quillery-escape\" is an absolute path"},
      {"a path up and out",
       {kDefinition, {"inventory/../../quillery-escape", "x"}},
       "the archive entry \"inventory/../../quillery-escape\" would leave the data folder"},
      {"a symbolic link",
       {kDefinition, {"inventory/Images/2_1.jpg", "", '2', "/etc/passwd"}},
       "the archive entry \"inventory/Images/2_1.jpg\" is a symbolic link"},
      {"a hard link",
       {kDefinition, {"inventory/Images/2_1.jpg", "", '1', "inventory/InventoryDef.ff2"}},
       "the archive entry \"inventory/Images/2_1.jpg\" is a hard link"},
      {"a device",
       {kDefinition, {"inventory/Images/2_1.jpg", "", '3'}},
       "the archive entry \"inventory/Images/2_1.jpg\" is a device or another special file"},
      {"a folder",
       {kDefinition, {"inventory/Images/sub", "", '5'}},
       "the archive entry \"inventory/Images/sub\" is a folder"},
      {"a huge size",
       {kDefinition, huge},
       "the archive entry \"inventory/Images/huge.jpg\" claims 1099511627776 bytes, more than the 16 GiB"},
      {"a commit journal",
       {kDefinition, {"inventory/00000009.FF$", "blocks"}},
       "is a work file of the database engine, which a backup never holds"},
      {"a file the manifest does not list",
       {kDefinition, unlisted},
       "the archive entry \"inventory/Images/1_1.jpg\" is not listed in its manifest"},
      {"a listed file that is missing",
       {kDefinition, missing},
       "\"inventory/Images/1_1.jpg\" is listed in the manifest but missing from the archive"},
      {"a file twice",
       {kDefinition, kPicture, kPicture},
       "the archive entry \"inventory/Images/1_1.jpg\" appears twice"},
      {"no inventory definition", {kPicture}, "the archive holds no inventory definition"},
      {"two names that differ only in case",
       {kDefinition, {"inventory/Lists.ff2", "one"}, {"inventory/LISTS.FF2", "other"}},
       "the archive holds \"inventory/Lists.ff2\" and \"inventory/LISTS.FF2\", names that differ only in letter "
       "case"},
      {"two pictures that differ only in case",
       {kDefinition, kPicture, {"inventory/Images/1_1.JPG", "other"}},
       "names that differ only in letter case"},
      {"a file where the pictures' folder belongs",
       {kDefinition, {"inventory/images", "not a folder"}},
       "the archive entry \"inventory/images\" is a file where the pictures' folder belongs"},
  };
}

class HostileArchive : public ::testing::Test {
 protected:
  HostileArchive() : data(work / "data"), file(work / "hostile.tar") { backuptest::WriteSampleInventory(data, "Kept"); }

  // Restores the archive, expecting a refusal that contains message and leaves the data folder and
  // everything around it exactly as it was.
  void ExpectRefused(const std::string& label, const std::string& bytes, const std::string& message,
                     const RestoreOptions& options = {}) {
    backuptest::WriteFile(file, bytes);
    // Taken after the archive is written, so that the archive itself does not count as a change.
    auto before = backuptest::ReadTree(work.Path());
    try {
      RestoreInventory(data, file, options);
      ADD_FAILURE() << label << ": restored";
    } catch (const BackupError& e) {
      EXPECT_NE(std::string(e.what()).find(message), std::string::npos) << label << ": " << e.what();
    }
    EXPECT_EQ(backuptest::ReadTree(work.Path()), before) << label << ": something was written";
    // This path lies outside the tree compared above, so it needs its own check. The "../../"
    // entry, joined to the data folder, would land in work and show in the comparison.
    EXPECT_FALSE(std::filesystem::exists("/tmp/quillery-escape"));
  }

  // Must stay the first member: members are built in the order of declaration, and both paths
  // below are made from it.
  testsupport::TempFolder work;
  std::string data;
  std::string file;
};

TEST_F(HostileArchive, IsRefusedWithAClearMessageAndNothingWritten) {
  // Each case needs a new TarBuilder, because Archive appends to bytes that the builder keeps.
  for (const Case& c : HostileCases()) ExpectRefused(c.label, TarBuilder().Archive(c.entries), c.message);
}

TEST_F(HostileArchive, AManifestThatLiesOrIsMissingIsRefused) {
  ExpectRefused("no manifest", TarBuilder().Archive({kDefinition}, "Coin Box", false),
                "the archive holds no manifest: it is not a Quillery inventory backup");
  ExpectRefused("a name that leaves Database", TarBuilder().Archive({kDefinition}, "../../etc"),
                "the archive's manifest: the inventory name \"../../etc\" holds \".\"");
  // The first manifest is added by hand, and Archive then appends its own after the entries.
  TarBuilder twoManifests;
  twoManifests.Add({kManifestEntry, "quillery inventory backup 1\nname A\n"});
  ExpectRefused("two manifests", twoManifests.Archive({kDefinition}), "the archive holds two manifests");
}

TEST_F(HostileArchive, ANameGivenForTheRestoreMustBeValidToo) {
  // The archive itself is in order and names "Coin Box", so the refusal can only come from the
  // name in the options.
  ExpectRefused("--as leading out of Database", TarBuilder().Archive({kDefinition}), "\"../Kept\" holds \".\"",
                {.asName = "../Kept", .replace = false});
}

TEST_F(HostileArchive, ADamagedOrForeignFileIsRefused) {
  // A real backup, cut short in the middle.
  std::string good = work / "good.tar.gz";
  BackupInventory(data, "Kept", good);
  // ReadTree gives contents by path relative to its root, so it also serves to read the finished
  // backup.
  std::string bytes = backuptest::ReadTree(work.Path())["good.tar.gz"];
  std::filesystem::remove(good);
  ExpectRefused("cut short", bytes.substr(0, bytes.size() / 2), "is damaged");
  ExpectRefused("not an archive", "just some text, not an archive\n", "hostile.tar: Unrecognized archive format");
}

}  // namespace
}  // namespace backup
