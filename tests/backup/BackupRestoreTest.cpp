/*
 * Takes backups of a sample inventory and restores them, comparing whole folder trees byte for
 * byte. Each test starts from a new source folder; BackupInventory packs one inventory and its
 * template into an archive, and RestoreInventory unpacks that into the same data folder or another
 * one. Refusals are tested by comparing the tree before and after the call, so a message alone is
 * not enough: nothing on disk may have changed.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "backup/BackupError.h"
#include "backup/InventoryBackup.h"
#include "backup/InventoryRestore.h"
#include "engine/common/FileAccess.h"
#include "tests/backup/BackupFixtures.h"
#include "tests/support/TempFolder.h"

namespace backup {
namespace {

using backuptest::ReadTree;
using backuptest::WriteFile;
using Tree = std::map<std::string, std::string>;

// Works on its own copy, so the caller's tree stays whole; a path that is not in the tree is
// ignored.
Tree Without(Tree tree, const std::string& path) {
  tree.erase(path);
  return tree;
}

// Catches only BackupError, so an exception of another type leaves this function and fails the
// test. When nothing is thrown, the text returned contains none of the messages the tests look
// for.
template <typename Action>
std::string ErrorOf(Action action) {
  try {
    action();
  } catch (const BackupError& e) {
    return e.what();
  }
  return "(no error)";
}

class BackupRestore : public ::testing::Test {
 protected:
  BackupRestore() : source(work / "source"), archive(work / "coins.tar.gz") {
    backuptest::WriteSampleInventory(source, "Coin Box");
  }

  // Paths in the result are relative to the inventory's own folder, so inventories with different
  // names can be compared directly.
  static Tree Inventory(const std::string& root, const std::string& name) {
    return ReadTree(root + "/Database/" + name);
  }
  static Tree Template(const std::string& root, const std::string& name) {
    return ReadTree(root + "/Database/Templates/" + name);
  }

  // Declared before the two paths, because the constructor builds both of them from it.
  testsupport::TempFolder work;
  std::string source;
  std::string archive;
};

TEST_F(BackupRestore, ARestoredInventoryIsTheSameFileForFile) {
  // The name is given in lower case on purpose: the inventory is found without regard to case, and
  // the report carries the spelling of the folder on disk.
  BackupReport made = BackupInventory(source, "coin box", archive);
  EXPECT_EQ(made.name, "Coin Box");
  // The sample has 8 inventory files and 2 template files; leaving out FFSTRAN.CFG makes 9.
  EXPECT_EQ(made.files, 9u);
  EXPECT_TRUE(made.withTemplate);
  EXPECT_TRUE(made.tablesLocked);
  EXPECT_EQ(made.attempts, 1);

  // This folder does not exist yet, so the restore has to create the data folder and all below it.
  std::string target = work / "fresh";
  RestoreReport restored = RestoreInventory(target, archive, {});
  EXPECT_EQ(restored.name, "Coin Box");
  EXPECT_FALSE(restored.replaced);
  // The engine's transaction file is recomputed from the tables, so it does not travel.
  EXPECT_EQ(Inventory(target, "Coin Box"), Without(Inventory(source, "Coin Box"), "FFSTRAN.CFG"));
  EXPECT_EQ(Template(target, "Coin Box"), Template(source, "Coin Box"));
  Tree database = ReadTree(target + "/Database");
  // The single missing entry is FFSTRAN.CFG; a work folder left behind would make the count too
  // high.
  EXPECT_EQ(database.size(), ReadTree(source + "/Database").size() - 1) << "no work folder is left behind";
}

TEST_F(BackupRestore, UnderAnotherNameBothInventoriesStand) {
  BackupInventory(source, "Coin Box", archive);
  Tree before = Inventory(source, "Coin Box");
  RestoreReport restored = RestoreInventory(source, archive, {.asName = "Coin Box 2", .replace = false});
  EXPECT_EQ(restored.name, "Coin Box 2");
  // Restoring next to the original must not touch it, including the transaction file that the copy
  // lacks.
  EXPECT_EQ(Inventory(source, "Coin Box"), before);
  EXPECT_EQ(Inventory(source, "Coin Box 2"), Without(before, "FFSTRAN.CFG"));
  EXPECT_EQ(Template(source, "Coin Box 2"), Template(source, "Coin Box"));
}

TEST_F(BackupRestore, AnExistingInventoryOrTemplateIsKeptUnlessReplaceIsAsked) {
  BackupInventory(source, "Coin Box", archive);
  WriteFile(source + "/Database/Coin Box/Images/1_1.jpg", "changed since the backup");
  // The template now differs from the archive's name in case only, so names must be compared
  // without regard to case.
  std::filesystem::rename(source + "/Database/Templates/Coin Box", source + "/Database/Templates/COIN BOX");
  WriteFile(source + "/Database/Templates/Only Template/InventoryDef.ff2", "a template without its inventory");
  // Taken after the changes above, since this is the state each refused restore has to leave.
  Tree before = ReadTree(source);

  // An empty name means the name stored in the archive. The third case is refused although no
  // inventory has that name: a template alone is enough.
  struct Case {
    const char* name;
    const char* message;
  } cases[] = {
      {"", "an inventory named \"Coin Box\" already exists; add --replace"},
      {"coin BOX", "an inventory named \"coin BOX\" already exists"},
      {"Only Template", "a template named \"Only Template\" already exists"},
  };
  for (const Case& c : cases) {
    EXPECT_NE(ErrorOf([&] { RestoreInventory(source, archive, {.asName = c.name, .replace = false}); }).find(c.message),
              std::string::npos)
        << c.name;
    EXPECT_EQ(ReadTree(source), before) << c.name << ": nothing is written";
  }
}

TEST_F(BackupRestore, ReplaceSwapsInTheBackedUpInventoryAndTemplate) {
  BackupInventory(source, "Coin Box", archive);
  // Both trees are read before the files are changed, so they hold what the archive holds.
  Tree inventory = Inventory(source, "Coin Box");
  Tree templ = Template(source, "Coin Box");
  WriteFile(source + "/Database/Coin Box/Images/1_1.jpg", "changed since the backup");
  // A file the archive does not know. It has to be gone afterwards, which shows that replacing
  // swaps the whole folder and does not merge into it.
  WriteFile(source + "/Database/Coin Box/Images/9_1.jpg", "added since the backup");
  WriteFile(source + "/Database/Templates/Coin Box/Extra.ff2", "added since the backup");

  RestoreReport restored = RestoreInventory(source, archive, {.asName = "", .replace = true});
  EXPECT_TRUE(restored.replaced);
  EXPECT_EQ(Inventory(source, "Coin Box"), Without(inventory, "FFSTRAN.CFG"));
  EXPECT_EQ(Template(source, "Coin Box"), templ);
  EXPECT_EQ(ReadTree(source + "/Database").count("Coin Box/"), 1u);
  // The old and new folders change places through work names; neither the inventory nor the
  // template may leave one behind.
  for (const auto& [path, bytes] : ReadTree(source + "/Database"))
    EXPECT_EQ(path.find(".quillery-restore"), std::string::npos) << "left behind: " << path;
}

TEST_F(BackupRestore, ReplaceIsRefusedWhileAProgramHasTheInventoryOpen) {
  BackupInventory(source, "Coin Box", archive);
  Tree before = ReadTree(source);
  // What the engine holds on every table it has open for writing.
  auto open = ff::PosixFiles().Open(source + "/Database/Coin Box/INVENTORY.FF2", ff::OpenMode::kReadWrite);
  // The lock lasts as long as the open file does, so it is still held during the restore below.
  ASSERT_TRUE(open->TryLock(true));
  EXPECT_NE(ErrorOf([&] {
              RestoreInventory(source, archive, {.asName = "", .replace = true});
            }).find("The inventory \"Coin Box\" is open in the program or another process"),
            std::string::npos);
  // The refusal has to come before the first change on disk, not halfway through the swap.
  EXPECT_EQ(ReadTree(source), before);
}

TEST_F(BackupRestore, AnImagesFolderTravelsEvenWhenEmptyAndIsNotMadeUpWhenAbsent) {
  // Both passes write to the same archive path, so the second backup also has to replace the
  // archive left by the first.
  for (bool withFolder : {true, false}) {
    std::string root = work / (withFolder ? "with" : "without");
    WriteFile(root + "/Database/Plain/InventoryDef.ff2", "definition");
    if (withFolder) std::filesystem::create_directories(root + "/Database/Plain/Images");
    BackupInventory(root, "Plain", archive);
    RestoreInventory(root, archive, {.asName = "Back", .replace = false});
    // Compared without leaving anything out, because this inventory has no transaction file. The
    // empty folder shows up as the entry "Images/".
    EXPECT_EQ(Inventory(root, "Back"), Inventory(root, "Plain")) << withFolder;
    EXPECT_FALSE(std::filesystem::exists(root + "/Database/Templates/Back")) << "no template, none made up";
  }
}

TEST_F(BackupRestore, WhatIsNotAPlainFileStaysBehindAndIsReported) {
  // A link is not followed: neither the link nor the contents of its target go into the archive.
  std::filesystem::create_symlink("/etc/hostname", source + "/Database/Coin Box/Images/link.jpg");
  WriteFile(source + "/Database/Coin Box/Old/stray.ff2", "a folder the program never makes");
  BackupReport made = BackupInventory(source, "Coin Box", archive);
  // The order is part of the check, and a folder that is passed over is listed once, without the
  // files in it.
  EXPECT_EQ(made.skipped, (std::vector<std::string>{source + "/Database/Coin Box/Old",
                                                    source + "/Database/Coin Box/Images/link.jpg"}));
  RestoreInventory(source, archive, {.asName = "Copy", .replace = false});
  EXPECT_FALSE(std::filesystem::exists(source + "/Database/Copy/Images/link.jpg"));
  EXPECT_FALSE(std::filesystem::exists(source + "/Database/Copy/Old"));
}

TEST_F(BackupRestore, ABackupThatCannotBeMadeSaysWhyAndWritesNothing) {
  // Created before the tree is read below, so that it counts as part of the unchanged state.
  std::filesystem::create_directories(work / "a folder");
  struct Case {
    const char* name;
    std::string file;
    const char* message;
  } cases[] = {
      {"Stamp Box", archive, "there is no inventory named \"Stamp Box\""},
      {"..", archive, "holds \".\", which is not allowed"},
      {"Templates", archive, "is the templates folder"},
      {"Coin Box", work / "a folder", "is a folder; name the archive file to write"},
      {"Coin Box", source + "/Database/Coin Box/Images/backup.tar.gz", "cannot be written inside the inventory"},
  };
  // Covers the whole work folder and not just the source, so an archive begun and then abandoned
  // beside it would show as well.
  Tree before = ReadTree(work.Path());
  for (const Case& c : cases) {
    EXPECT_NE(ErrorOf([&] { BackupInventory(source, c.name, c.file); }).find(c.message), std::string::npos)
        << c.name << " " << c.file;
    EXPECT_EQ(ReadTree(work.Path()), before) << c.name << " " << c.file;
  }
}

}  // namespace
}  // namespace backup
