// Imports larger than the buffer manager's memory, whose changed blocks go to a spill file before
// the commit: rolled back, failed at every write of the commit, and killed at random. After
// reopening, every import is wholly in or wholly out and the file verifies.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <thread>

#include "engine/common/Exceptions.h"
#include "engine/common/FaultFileSystem.h"
#include "engine/table/BlobStore.h"
#include "engine/table/TableVerifier.h"
#include "tests/engine/table/TableTestSupport.h"
#include "tests/support/KilledChild.h"
#include "tests/support/TempFolder.h"

namespace ff {
namespace {

// Small enough that an import of a few hundred records spills.
constexpr size_t kMaxRam = 64 * 1024;

TffDataDictionary Dictionary() {
  TffDataDictionary d(8192);
  d.AddField("ID", "", fftInt32, 0, 0, true);
  d.AddField("Notes", "", fftBLOBMemo, 0, 0, false);
  d.AddIndex("ID", "", 0, 1, {0}, {}, false, true, false);
  return d;
}

std::string Notes(int32_t id) {
  std::string text(size_t(300 + (id * 7919) % 3000), '\0');
  for (size_t i = 0; i < text.size(); ++i) text[i] = char('a' + (id + i * 7) % 26);
  return text;
}

// Adds records first .. first + count - 1, each with its notes, in one transaction left open,
// passing a safe point after each as the engine does after every change.
std::unique_ptr<Transaction> OpenImport(TableFile& table, BufferManager& buffers, int32_t first, int32_t count) {
  const auto& d = table.Dictionary();
  auto tx = table.StartTransaction();
  std::vector<uint8_t> record(size_t(d.GetRecordLength()));
  for (int32_t id = first; id < first + count; ++id) {
    d.InitRecord(record.data());
    testing::SetInt32(d, 0, record.data(), id);
    const std::string notes = Notes(id);
    const uint64_t blob = table.Blobs().Create(*tx);
    table.Blobs().Write(*tx, blob, 0, uint32_t(notes.size()), reinterpret_cast<const uint8_t*>(notes.data()));
    d.SetRecordField(1, record.data(), reinterpret_cast<const uint8_t*>(&blob));
    table.AddRecord(*tx, record.data());
    buffers.SafePoint(*tx);
  }
  return tx;
}

// The same, committed; returns whether the transaction spilled.
bool Import(TableFile& table, BufferManager& buffers, int32_t first, int32_t count) {
  auto tx = OpenImport(table, buffers, first, count);
  const bool spilled = tx->Spilled();
  buffers.Commit(*tx);
  return spilled;
}

// Every record's ID, each checked against its notes.
std::vector<int32_t> CheckedIds(TableFile& table) {
  const auto& d = table.Dictionary();
  std::vector<int32_t> ids;
  std::vector<uint8_t> record(size_t(d.GetRecordLength()));
  IndexPosition position;
  for (bool more = table.First(nullptr, 1, position); more; more = table.Next(nullptr, 1, position)) {
    table.ReadRecord(nullptr, position.ref, record.data());
    const int32_t id = testing::GetInt32(d, 0, record.data());
    uint64_t blob = 0;
    std::memcpy(&blob, record.data() + d.GetFieldOffset(1), 8);
    std::string notes(table.Blobs().Length(nullptr, blob), '\0');
    table.Blobs().Read(nullptr, blob, 0, uint32_t(notes.size()), reinterpret_cast<uint8_t*>(notes.data()));
    EXPECT_EQ(notes, Notes(id)) << "record " << id;
    ids.push_back(id);
  }
  return ids;
}

std::vector<int32_t> Range(int32_t first, int32_t last) {
  std::vector<int32_t> ids;
  for (int32_t id = first; id <= last; ++id) ids.push_back(id);
  return ids;
}

TEST(SpillCrash, ASpilledImportRolledBackLeavesTheTableAsItWas) {
  testing::TestTable t;
  t.buffers.SetMaxRam(kMaxRam);
  t.Create(Dictionary());
  ASSERT_FALSE(Import(*t.table, t.buffers, 1, 5));
  const std::string before = t.files.Contents(t.path);
  auto tx = OpenImport(*t.table, t.buffers, 6, 300);
  ASSERT_TRUE(tx->Spilled());
  EXPECT_FALSE(t.buffers.Rollback(*tx));
  EXPECT_EQ(t.files.Contents(t.path), before);
  t.Reopen();
  EXPECT_EQ(CheckedIds(*t.table), Range(1, 5));
}

TEST(SpillCrash, EveryWriteOfASpilledCommitLeavesItWhollyInOrOut) {
  bool committed = false;
  for (int failAt = 1; !committed; ++failAt) {
    SCOPED_TRACE("the commit's write " + std::to_string(failAt) + " fails, then the power");
    testing::TestTable t;
    t.buffers.SetMaxRam(kMaxRam);
    t.Create(Dictionary());
    Import(*t.table, t.buffers, 1, 3);
    auto tx = OpenImport(*t.table, t.buffers, 4, 300);
    ASSERT_TRUE(tx->Spilled());
    // Counted from the commit on: the import's own writes went to the spill file before it.
    t.files.FailWriteNumber(failAt);
    try {
      t.buffers.Commit(*tx);
      committed = true;
    } catch (const EffException&) {
    }
    t.files.FailWriteNumber(0);
    t.table.reset();
    t.files.Crash();
    BufferManager buffers;
    auto table = TableFile::Open(t.files, buffers, t.path);
    ASSERT_NO_THROW(TableVerifier(*table).Verify());
    const std::vector<int32_t> ids = CheckedIds(*table);
    if (committed) {
      EXPECT_EQ(ids, Range(1, 303));
    } else {
      EXPECT_TRUE(ids == Range(1, 3) || ids == Range(1, 303)) << ids.size() << " records";
    }
    ASSERT_LT(failAt, 1000);
  }
}

// The importer: imports of kBatch records, one transaction each, reporting each after its commit
// returned. Never returns.
constexpr int32_t kBatch = 400;

[[noreturn]] void RunImporter(const std::string& path, int32_t firstId, int reportFd) {
  BufferManager buffers(kMaxRam);
  auto table = TableFile::Open(PosixFiles(), buffers, path);
  for (int32_t first = firstId;; first += kBatch) {
    if (!Import(*table, buffers, first, kBatch)) _exit(4);  // an import that did not spill tests nothing
    if (write(reportFd, &first, sizeof first) != sizeof first) _exit(3);
  }
}

TEST(SpillCrash, AnImporterKilledAtRandomLosesNoReportedImportAndTearsNone) {
  const char* roundsText = std::getenv("QUILLERY_CRASH_ROUNDS");
  const int rounds = roundsText ? std::atoi(roundsText) : 6;
  testsupport::TempFolder folder;
  const std::string path = folder / "Import.FF2";
  std::mt19937 random(20261216);
  int32_t reportedEnd = 1;  // every record below it was reported committed
  int32_t nextId = 1;
  int kept = 0;
  for (int round = 0; round < rounds; ++round) {
    // A fresh table now and then, so that checking every record keeps taking the same time.
    if (round % 20 == 0) {
      kept += nextId - 1;
      if (PosixFiles().Exists(path)) PosixFiles().Delete(path);
      BufferManager buffers;
      auto tx = buffers.StartTransaction(1);
      auto table = TableFile::Create(PosixFiles(), buffers, path, Dictionary(), *tx);
      buffers.Commit(*tx);
      reportedEnd = nextId = 1;
    }
    const std::optional<std::string> reported = testsupport::RunAndKill(
        [&](int reportFd) { RunImporter(path, nextId, reportFd); }, std::chrono::milliseconds(20 + random() % 400));
    ASSERT_TRUE(reported) << "round " << round;
    for (size_t at = 0; at + sizeof(int32_t) <= reported->size(); at += sizeof(int32_t)) {
      int32_t first = 0;
      std::memcpy(&first, reported->data() + at, sizeof first);
      reportedEnd = std::max(reportedEnd, first + kBatch);
    }

    BufferManager buffers;
    auto table = TableFile::Open(PosixFiles(), buffers, path);
    ASSERT_NO_THROW(TableVerifier(*table).Verify()) << "round " << round;
    const std::vector<int32_t> ids = CheckedIds(*table);
    // Whole imports only: 1 .. n * kBatch, and at least what was reported.
    ASSERT_EQ(ids.size() % kBatch, 0u) << "round " << round;
    ASSERT_EQ(ids, Range(1, int32_t(ids.size()))) << "round " << round;
    ASSERT_GE(int32_t(ids.size()) + 1, reportedEnd) << "round " << round;
    nextId = int32_t(ids.size()) + 1;
  }
  std::printf("import kills survived: %d, records kept: %d\n", rounds, kept + nextId - 1);
}

}  // namespace
}  // namespace ff
