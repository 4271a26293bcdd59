// A make killed at random moments, again and again, over one inventory: after every kill the
// inventory and the Words table as far as it got verify, nothing of the inventory is lost, and
// the next make finishes.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <random>
#include <thread>

#include "engine/client/LocalEngineDatabase.h"
#include "engine/table/TableFile.h"
#include "engine/table/TableVerifier.h"
#include "tests/support/KilledChild.h"
#include "tests/support/TempFolder.h"
#include "wordindex/ff/InventoryWordIndex.h"

namespace {

constexpr int kRecords = 3000;

// The program's objects over one inventory folder.
struct Inventory : ff::LocalEngineDatabase {
  explicit Inventory(const std::string& folder) : ff::LocalEngineDatabase("Crash", folder) {
    for (ff::TffTable* table : {static_cast<ff::TffTable*>(&inventory), &words, &match}) Attach(*table);
    inventory.SetTableName("Inventory");
    words.SetTableName("Words");
    match.SetTableName("Match");
    inventory.SetUpdatesEnabled(false);
    // The make's words go to runs every few hundred records.
    index.rbCache1.Params().push_back("MakeMemory=1024");
  }

  rb::TrbffTable inventory;
  ff::TffTable words;
  ff::TffTable match;
  rb::InventoryWordIndex index{database, inventory, words, match};
};

void Fill(const std::string& folder) {
  Inventory db(folder);
  db.inventory.FieldDefs() = {{"ID", ff::ftAutoInc, 0, false, 0}, {"Notes", ff::ftMemo, 0, false, 0}};
  db.inventory.IndexDefs() = {{"ByID", "ID", ff::ixUnique}};
  db.inventory.CreateTable();
  db.inventory.Open();
  std::mt19937 random(5);
  db.database.StartTransaction();
  for (int i = 0; i < kRecords; ++i) {
    std::string notes;
    for (int w = 0; w < 60; ++w) notes += "w" + std::to_string(random() % (1 + random() % 5000)) + " ";
    db.inventory.Append();
    db.inventory.FieldByName("Notes").SetAsString(notes);
    db.inventory.Post();
  }
  db.database.Commit();
}

[[noreturn]] void RunMakes(const std::string& folder, int reportFd) {
  Inventory db(folder);
  db.inventory.Open();
  for (;;) {
    db.index.Make({"Notes"});
    const char done = 1;
    if (write(reportFd, &done, 1) != 1) _exit(3);
  }
}

// Opens a table file of the folder as the engine would after a crash and proves it whole.
uint32_t VerifiedRecords(const std::string& path) {
  ff::BufferManager buffers;
  auto table = ff::TableFile::Open(ff::PosixFiles(), buffers, path);
  ff::TableVerifier(*table).Verify();
  return table->RecordCount(nullptr);
}

TEST(MakeCrash, AMakeKilledAtRandomLeavesWholeTablesAndTheNextMakeFinishes) {
  const char* roundsText = std::getenv("QUILLERY_CRASH_ROUNDS");
  const int rounds = roundsText ? std::atoi(roundsText) : 4;
  testsupport::TempFolder folder;
  Fill(folder.Path());
  std::mt19937 random(20261217);
  int makesReported = 0;
  for (int round = 0; round < rounds; ++round) {
    const std::optional<std::string> reported = testsupport::RunAndKill(
        [&](int reportFd) { RunMakes(folder.Path(), reportFd); }, std::chrono::milliseconds(30 + random() % 1500));
    ASSERT_TRUE(reported) << "round " << round;
    makesReported += int(reported->size());  // a byte for each make done

    ASSERT_EQ(VerifiedRecords(folder / "Inventory.FF2"), uint32_t(kRecords)) << "round " << round;
    if (ff::PosixFiles().Exists(folder / "Words.FF2")) {
      ASSERT_NO_THROW(VerifiedRecords(folder / "Words.FF2")) << round;
    }
  }
  // After all the kills, a make runs to its end and the index answers.
  Inventory db(folder.Path());
  db.inventory.Open();
  db.index.Make({"Notes"});
  db.index.rbSearch1.SetSearchFor("w0");
  db.index.rbSearch1.Execute();
  EXPECT_GT(db.index.rbSearch1.GetMatchCount(), 0);
  std::printf("make kills survived: %d, makes finished before a kill: %d\n", rounds, makesReported);
}

}  // namespace
