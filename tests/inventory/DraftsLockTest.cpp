#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "inventory/DraftPictures.h"
#include "tests/support/TempFolder.h"

namespace inventory {
namespace {

// Another program's hold is another open of the folder: flock locks belong to the open, so two in
// one process meet as two processes would.
TEST(DraftsLockTest, DraftsAreClearedOnlyWhenNoOtherProgramHasTheInventoryOpen) {
  struct Case {
    const char* name;
    bool otherOpens;
    bool otherEnds;
    bool folderMissing;
    bool cleared;
  } cases[] = {
      {"no other program", false, false, false, true},
      {"another program has it open", true, false, false, false},
      {"that program has ended", true, true, false, true},
      {"no Images folder yet", false, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempFolder root;
    const std::string images = root / "Images";
    if (!c.folderMissing) std::filesystem::create_directory(images);
    std::unique_ptr<DraftsLock> other;
    if (c.otherOpens) {
      other = std::make_unique<DraftsLock>(images);
      other->Share();
    }
    if (c.otherEnds) other.reset();
    DraftsLock mine(images);
    EXPECT_EQ(mine.TryExclusive(), c.cleared);
    // Either way this program then holds it shared, and keeps the next one's clean-up out.
    mine.Share();
    if (!c.folderMissing) {
      EXPECT_FALSE(DraftsLock(images).TryExclusive());
    }
  }
}

}  // namespace
}  // namespace inventory
