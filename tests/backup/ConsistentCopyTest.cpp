/*
 * Checks that a backup holds one consistent state of the tables while a program may be writing to
 * them. OpenInventory plays that program: each of its commits adds the same record to two tables,
 * so unequal counts after a restore reveal a copy torn between two files. The afterFile option
 * calls back during the copy, which lets a test place a commit or an open at an exact point
 * without threads. When a table changes during the copy the backup starts over, up to maxAttempts
 * times.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "backup/BackupError.h"
#include "backup/InventoryBackup.h"
#include "backup/InventoryRestore.h"
#include "engine/client/LocalEngineDatabase.h"
#include "engine/client/TffTable.h"
#include "engine/common/Exceptions.h"
#include "tests/backup/BackupFixtures.h"
#include "tests/support/TempFolder.h"

namespace backup {
namespace {

// One layout for every table here; the tests only count records, so the fields matter just enough
// to add some.
ff::TffDataDictionary RecordDictionary() {
  ff::TffDataDictionary dict(4096);
  dict.AddField("ID", "Record ID", ff::fftInt32, 0, 0, true);
  dict.AddField("Title", "", ff::fftNullAnsiStr, 30, 0, false);
  dict.AddIndex("ID", "Record ID", 0, 1, {0}, {}, true, true, true);
  return dict;
}

// The database object lives only inside this function, so no table is meant to be in use when a
// test starts.
void CreateTables(const std::string& folder) {
  ff::LocalEngineDatabase db("Maker", folder);
  for (const char* name : {"InventoryDef", "Inventory", "Ledger"})
    ff::Ffdbbase::Check(db.database.CreateTable(true, name, RecordDictionary()));
}

// A program with an inventory open: its tables stay open (and under the engine's exclusive file
// locks) while it commits now and then.
class OpenInventory {
 public:
  explicit OpenInventory(const std::string& folder) : db("Writer", folder) {}

  void Open() {
    // Inventory is opened first, so when a backup holds that table the exception comes from here
    // and the ledger is never reached.
    for (auto [table, name] : {std::pair{&inventory, "Inventory"}, std::pair{&ledger, "Ledger"}}) {
      db.Attach(*table);
      table->SetTableName(name);
      table->Open();
    }
  }

  // One transaction that adds a record to both tables: a copy holds both records or neither.
  void AddToBoth(int id) {
    // Both posts belong to a single transaction, so the two tables differ only between the writes
    // of a commit or in a copy that mixes two states.
    db.database.StartTransaction();
    for (ff::TffTable* table : {&inventory, &ledger}) {
      table->Append();
      table->FieldByName("ID").SetAsInteger(id);
      table->FieldByName("Title").SetAsString("record " + std::to_string(id));
      table->Post();
    }
    db.database.Commit();
  }

  // Declared before the tables so that it outlives them: members are destroyed in reverse order.
  ff::LocalEngineDatabase db;
  ff::TffTable inventory;
  ff::TffTable ledger;
};

// Opens the folder through a database object of its own, so the count comes from the restored
// files and not from the writer's session.
int64_t RecordsIn(const std::string& folder, const char* table) {
  ff::LocalEngineDatabase reader("Reader", folder);
  ff::TffTable records;
  reader.Attach(records);
  records.SetTableName(table);
  records.Open();
  return records.RecordCount();
}

class ConsistentCopy : public ::testing::Test {
 protected:
  ConsistentCopy() : data(work / "data"), folder(data + "/Database/Inv"), archive(work / "inv.tar.gz") {
    std::filesystem::create_directories(folder);
    CreateTables(folder);
    // The wait between attempts is cut to a millisecond so that the tests that retry stay fast.
    options.pause = std::chrono::milliseconds(1);
  }

  // Restores the archive into a fresh data folder and counts both tables' records there.
  std::pair<int64_t, int64_t> RestoredCounts() {
    std::string fresh = work / "fresh";
    // Clears an earlier restore; without the replace option, an inventory already there would make
    // the restore fail.
    std::filesystem::remove_all(fresh);
    RestoreInventory(fresh, archive, {});
    return {RecordsIn(fresh + "/Database/Inv", "Inventory"), RecordsIn(fresh + "/Database/Inv", "Ledger")};
  }

  testsupport::TempFolder work;
  std::string data;
  std::string folder;
  std::string archive;
  BackupOptions options;
};

TEST_F(ConsistentCopy, WhileTheProgramHasItOpenTheCommittedRecordsAreCopied) {
  OpenInventory program(folder);
  program.Open();
  for (int id = 1; id <= 3; ++id) program.AddToBoth(id);
  BackupReport made = BackupInventory(data, "Inv", archive, options);
  // An inventory in use is not refused: the backup goes ahead without the locks and relies on
  // noticing changes instead.
  EXPECT_FALSE(made.tablesLocked) << "the program holds its tables";
  EXPECT_EQ(made.attempts, 1);
  EXPECT_EQ(RestoredCounts(), std::make_pair(int64_t{3}, int64_t{3}));
}

TEST_F(ConsistentCopy, ACommitBetweenTwoFilesOfTheCopyIsNeverHalfCopied) {
  OpenInventory program(folder);
  program.Open();
  program.AddToBoth(1);
  int copied = 0;
  // The first file in the archive is Inventory.FF2: the commit lands after it and before Ledger.FF2.
  options.afterFile = [&](const std::string&) {
    // The counter is not reset between attempts, so only the very first file triggers a commit.
    // The second attempt runs undisturbed, which gives the 2 attempts expected below.
    if (copied++ == 0) program.AddToBoth(2);
  };
  BackupReport made = BackupInventory(data, "Inv", archive, options);
  EXPECT_EQ(made.attempts, 2);
  // A copy that kept the first attempt's Inventory with the later Ledger would give 1 and 2.
  EXPECT_EQ(RestoredCounts(), std::make_pair(int64_t{2}, int64_t{2}));
}

TEST_F(ConsistentCopy, AnInventoryThatNeverSettlesIsRefusedAfterTheLastAttempt) {
  OpenInventory program(folder);
  program.Open();
  int id = 0;
  options.maxAttempts = 3;
  // Commits after each file, so no attempt can finish without a change and all three are used up.
  options.afterFile = [&](const std::string&) { program.AddToBoth(++id); };
  try {
    BackupInventory(data, "Inv", archive, options);
    // Reached only when the backup wrongly succeeds; without it, a missing exception would go
    // unnoticed.
    ADD_FAILURE() << "backed up";
  } catch (const BackupError& e) {
    EXPECT_NE(std::string(e.what()).find("kept changing while it was copied"), std::string::npos) << e.what();
  }
  EXPECT_EQ(backuptest::ReadTree(work.Path()).count("inv.tar.gz"), 0u);
  // The archive is written under a temporary name first, and a refused backup has to remove that
  // file too.
  for (const auto& [path, bytes] : backuptest::ReadTree(work.Path()))
    EXPECT_EQ(path.find(".partial"), std::string::npos) << "left behind: " << path;
}

TEST_F(ConsistentCopy, WhileNoProgramHasItOpenTheCopyHoldsTheTablesAgainstWriters) {
  bool writerKeptOut = false;
  options.afterFile = [&](const std::string& path) {
    // Lets the writer try just once, when this table has already been copied: the lock must last
    // for the whole backup, not only while its own file is being read.
    if (path != "inventory/Inventory.FF2") return;
    OpenInventory program(folder);
    try {
      program.Open();
    } catch (const std::exception&) {
      // The failure to open is the result wanted here; it is caught so that it does not pass
      // through the backup that is making the callback.
      writerKeptOut = true;
    }
  };
  BackupReport made = BackupInventory(data, "Inv", archive, options);
  EXPECT_TRUE(made.tablesLocked);
  EXPECT_TRUE(writerKeptOut);
  OpenInventory after(folder);
  // The same open that failed during the copy must work now, which rules out a lock that stays
  // behind.
  EXPECT_NO_THROW(after.Open()) << "the locks end with the backup";
}

TEST_F(ConsistentCopy, AJournalLeftByACutShortCommitStopsTheBackup) {
  // Written by hand to stand for a commit that never finished; the tables may then hold half a
  // transaction, so the backup has to refuse instead of copying them.
  backuptest::WriteFile(folder + "/0000000A.FF$", "a commit cut short");
  try {
    BackupInventory(data, "Inv", archive, options);
    ADD_FAILURE() << "backed up";
  } catch (const BackupError& e) {
    EXPECT_NE(std::string(e.what()).find("has an unfinished commit"), std::string::npos) << e.what();
  }
  // The refusal must not leave an archive that could be mistaken for a good one.
  EXPECT_FALSE(std::filesystem::exists(archive));
}

}  // namespace
}  // namespace backup
