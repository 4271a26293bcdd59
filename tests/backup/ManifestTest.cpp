/*
 * Checks that a manifest survives being written and parsed again, and that Parse refuses malformed
 * text with a BackupError. The refusals feed Parse hand-written text and look for a part of the
 * message, often just the line number.
 */
#include <gtest/gtest.h>

#include "backup/BackupError.h"
#include "backup/Manifest.h"

namespace backup {
namespace {

// Has the form of a sum, 64 lower-case hex digits, without being the sum of anything here.
const std::string kSum(64, 'a');

TEST(Manifest, ReadsBackWhatItWrites) {
  Manifest manifest;
  manifest.name = "Coin Box";
  manifest.folders = {"inventory/Images"};
  // An empty file and a path with blanks are both valid; the path comes last on its line, after
  // the sum and the size.
  manifest.files = {{"inventory/INVENTORY.FF2", 300000, kSum}, {"inventory/Images/name with blanks.jpg", 0, kSum}};
  Manifest back = Manifest::Parse(manifest.Format());
  EXPECT_EQ(back.name, "Coin Box");
  EXPECT_EQ(back.folders, manifest.folders);
  ASSERT_EQ(back.files.size(), 2u);
  EXPECT_EQ(back.files[0].size, 300000u);
  EXPECT_EQ(back.files[1].path, "inventory/Images/name with blanks.jpg");
  EXPECT_EQ(back.files[1].sha256, kSum);
}

TEST(Manifest, RefusesWhatDoesNotRead) {
  const std::string header = "quillery inventory backup 1\n";
  struct Case {
    const char* label;
    std::string text;
    const char* message;
  } cases[] = {
      {"empty", "", "empty manifest"},
      {"another format", "quillery inventory backup 2\nname X\n", "not a Quillery inventory backup"},
      {"no name", header, "names no inventory"},
      {"two names", header + "name A\nname B\n", "line 3"},
      {"short sum", header + "name A\nfile abc 1 inventory/x\n", "line 3"},
      {"upper-case sum", header + "name A\nfile " + std::string(64, 'A') + " 1 inventory/x\n", "line 3"},
      {"size not a number", header + "name A\nfile " + kSum + " 1x inventory/x\n", "line 3"},
      {"size too long", header + "name A\nfile " + kSum + " 123456789012345678901 inventory/x\n", "line 3"},
      {"negative size", header + "name A\nfile " + kSum + " -1 inventory/x\n", "line 3"},
      {"no path", header + "name A\nfile " + kSum + " 1\n", "line 3"},
      {"unknown line", header + "name A\nlink a b\n", "line 3"},
      {"last line cut", header + "name A", "does not end with a new line"},
  };
  for (const Case& c : cases) {
    try {
      Manifest::Parse(c.text);
      ADD_FAILURE() << c.label << ": accepted";
    } catch (const BackupError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.label << ": " << e.what();
    }
  }
}

}  // namespace
}  // namespace backup
