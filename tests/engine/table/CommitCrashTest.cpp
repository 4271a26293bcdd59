// Commits cut short at every flush point, and a writer killed at random moments: after reopening,
// every commit that returned is there, none is half there, and the file verifies.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <random>
#include <stdexcept>
#include <thread>

#include "engine/common/Exceptions.h"
#include "engine/common/FaultFileSystem.h"
#include "engine/table/BlobStore.h"
#include "engine/table/TableVerifier.h"
#include "tests/engine/table/TableTestSupport.h"
#include "tests/support/PowerCut.h"
#include "tests/support/TempFolder.h"

namespace ff {
namespace {

using testsupport::PowerCut;

// Field numbers follow the order of the AddField calls, and ReadRows and Change rely on them: 0 is
// ID, 1 is Version, 2 is the BLOB number. The ID index refuses duplicates, so a second record with
// the same ID cannot be added.
TffDataDictionary Dictionary() {
  TffDataDictionary d(8192);
  d.AddField("ID", "", fftInt32, 0, 0, true);
  d.AddField("Version", "", fftInt32, 0, 0, true);
  d.AddField("Picture", "", fftBLOBGraphic, 0, 0, false);
  d.AddIndex("ID", "", 0, 1, {0}, {}, false, true, false);
  return d;
}

// Derives the bytes from id and version alone, so a reader can recompute what a record must hold
// without any log of what was written. Lengths run from 500 to 20499: record 2 has 120567 % 20000
// + 500 = 1067 bytes at version 1 and 5796 at version 2. Mixing a BLOB of one version with a
// record of another therefore shows up.
std::string Content(int32_t id, int32_t version) {
  std::string bytes(size_t(500 + (id * 7919 + version * 104729) % 20000), '\0');
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = char(id * 31 + version * 17 + i * 13);
  return bytes;
}

// The ref is what ReadRecord and ModifyRecord take to find the record again; Change needs it to
// rewrite a row.
struct Row {
  uint64_t ref;
  int32_t version;
  std::string content;
};

// Every record by ID, with its BLOB's bytes.
std::map<int32_t, Row> ReadRows(TableFile& table) {
  std::map<int32_t, Row> rows;
  const auto& d = table.Dictionary();
  std::vector<uint8_t> record(size_t(d.GetRecordLength()));
  IndexPosition position;
  // Index 0 is the sequential access index that every dictionary starts with, so this walk does
  // not depend on the ID index. The null transaction reads outside any open change.
  for (bool more = table.First(nullptr, 0, position); more; more = table.Next(nullptr, 0, position)) {
    table.ReadRecord(nullptr, position.ref, record.data());
    uint64_t blob = 0;
    std::string content;
    // A null Picture leaves the content empty, which can never equal Content(), whose shortest
    // result is 500 bytes.
    if (!d.IsRecordFieldNull(2, record.data())) {
      std::memcpy(&blob, record.data() + d.GetFieldOffset(2), 8);
      content.resize(table.Blobs().Length(nullptr, blob));
      table.Blobs().Read(nullptr, blob, 0, uint32_t(content.size()), reinterpret_cast<uint8_t*>(content.data()));
    }
    // Keyed by ID, so two records with one ID would collapse into a single row and show up as a
    // smaller count.
    rows[testing::GetInt32(d, 0, record.data())] = {position.ref, testing::GetInt32(d, 1, record.data()), content};
  }
  return rows;
}

// Adds record id with a BLOB, or (version > 1) gives an existing one a new version and BLOB.
void Change(TableFile& table, BufferManager& buffers, int32_t id, int32_t version, uint64_t existingRef = 0) {
  const auto& d = table.Dictionary();
  auto tx = table.StartTransaction();
  std::vector<uint8_t> record(size_t(d.GetRecordLength()));
  std::string content = Content(id, version);
  uint64_t blob;
  // A ref of 0 stands for "no record yet", so callers must pass a ref taken from ReadRows to get a
  // rewrite.
  if (existingRef != 0) {
    table.ReadRecord(tx.get(), existingRef, record.data());
    std::memcpy(&blob, record.data() + d.GetFieldOffset(2), 8);
    // The record keeps its BLOB number and only the bytes are replaced. Emptying it first matters
    // when the new content is shorter: record 27 shrinks from 19042 bytes to 3771, and the old
    // tail would otherwise stay behind.
    table.Blobs().Truncate(*tx, blob, 0);
  } else {
    d.InitRecord(record.data());
    testing::SetInt32(d, 0, record.data(), id);
    blob = table.Blobs().Create(*tx);
    d.SetRecordField(2, record.data(), reinterpret_cast<const uint8_t*>(&blob));
  }
  table.Blobs().Write(*tx, blob, 0, uint32_t(content.size()), reinterpret_cast<const uint8_t*>(content.data()));
  testing::SetInt32(d, 1, record.data(), version);
  if (existingRef != 0)
    table.ModifyRecord(*tx, existingRef, record.data());
  else
    table.AddRecord(*tx, record.data());
  // The BLOB bytes, the record and its index entries belong to one transaction, so this single
  // commit is what must land whole or not at all. If it throws, the exception goes to the caller.
  buffers.Commit(*tx);
}

// A table with three committed records, then one more commit that adds a record and rewrites
// another; the power fails at the given flush of that commit.
struct Scenario {
  FaultFileSystem files;
  // Wraps files, so it has to be declared after it.
  PowerCut cut{files};
  bool committed = false;

  // A flushesBeforeCut of -1 runs without a cut. The table, transaction and buffers are destroyed
  // before the crash, and files outlives them so that the caller can reopen the table from it.
  void Run(int flushesBeforeCut, bool keepJournals) {
    files.MakeFolder("/db");
    BufferManager buffers;
    {
      auto tx = buffers.StartTransaction(1);
      auto table = TableFile::Create(cut, buffers, "/db/T.FF2", Dictionary(), *tx);
      buffers.Commit(*tx);
      for (int32_t id = 1; id <= 3; ++id) Change(*table, buffers, id, 1);
      // Read before the cut is armed; the countdown then covers the flushes of the two later
      // changes and none of the set-up.
      uint64_t ref2 = ReadRows(*table).at(2).ref;
      cut.flushesBeforeCut = flushesBeforeCut;
      cut.keepJournals = keepJournals;
      // These are two separate commits. A cut in the second leaves committed false although record
      // 4 may already be in, with record 2 still at version 1.
      try {
        Change(*table, buffers, 4, 1);
        Change(*table, buffers, 2, 2, ref2);
        committed = true;
      } catch (const EffException&) {
      }
    }
    files.Crash();
    cut.flushesBeforeCut = -1;
    cut.keepJournals = false;
  }
};

TEST(CommitCrash, EveryFlushPointLeavesEachCommitWhollyInOrOut) {
  // The dry run counts the flushes of the whole scenario, set-up included. That is at least as
  // many as the two later changes make, so the last round of the loop runs without reaching the
  // cut.
  Scenario dry;
  int before = dry.files.FlushCount();
  dry.Run(-1, false);
  int flushes = dry.files.FlushCount() - before;
  ASSERT_GT(flushes, 6);
  for (int cutAt = 0; cutAt <= flushes; ++cutAt) {
    for (bool keepJournals : {false, true}) {
      SCOPED_TRACE("power cut before flush " + std::to_string(cutAt) + (keepJournals ? ", journal kept" : ""));
      Scenario s;
      s.Run(cutAt, keepJournals);
      // Fresh buffers make the checks read what the file system kept, not blocks cached before the
      // crash.
      BufferManager buffers;
      auto table = TableFile::Open(s.files, buffers, "/db/T.FF2");
      ASSERT_NO_THROW(TableVerifier(*table).Verify());
      // Opening must also clear up: no journal or other helper file may remain beside the table.
      EXPECT_TRUE(s.files.List("/db") == std::vector<std::string>{"T.FF2"});
      auto rows = ReadRows(*table);
      // The three set-up commits always finish before any cut can happen to the later ones.
      ASSERT_GE(rows.size(), 3u);
      for (const auto& [id, row] : rows) EXPECT_EQ(row.content, Content(id, row.version)) << id;
      // The check goes one way only. Without the flag, three or four rows and either version of
      // record 2 are acceptable, as long as each content matches its version.
      if (s.committed) {
        EXPECT_EQ(rows.size(), 4u);
        EXPECT_EQ(rows.at(2).version, 2);
      }
      EXPECT_EQ(rows.count(1) + rows.count(2) + rows.count(3), 3u);
    }
  }
}

TEST(CommitCrash, ACreateCutAtAnyFlushLeavesNoTableOrAWholeOne) {
  for (int cutAt = 0;; ++cutAt) {
    SCOPED_TRACE("power cut before flush " + std::to_string(cutAt));
    FaultFileSystem files;
    files.MakeFolder("/db");
    PowerCut cut(files);
    cut.flushesBeforeCut = cutAt;
    bool created = false;
    {
      BufferManager buffers;
      // Declared outside the try so that the handler can tell whether Create had returned a table
      // before the failure.
      std::unique_ptr<TableFile> table;
      try {
        auto tx = buffers.StartTransaction(1);
        table = TableFile::Create(cut, buffers, "/db/T.FF2", Dictionary(), *tx);
        buffers.Commit(*tx);
        created = true;
      } catch (const EffException&) {
        // As every creator does: a file whose create failed goes.
        if (table) {
          // The table is closed before its file is deleted, and the delete goes to files directly
          // because the power behind cut may be gone.
          table.reset();
          files.Delete("/db/T.FF2");
        }
      }
    }
    // The loop has no fixed end: it stops after the first run that leaves the counter at something
    // other than 0, meaning the create no longer used up its allowance.
    bool finished = cut.flushesBeforeCut != 0;
    files.Crash();
    // A missing file is fine only if the commit never returned. A file that exists without a
    // reported commit is fine too, but it must open and verify.
    if (!files.Exists("/db/T.FF2")) {
      EXPECT_FALSE(created);
    } else {
      BufferManager buffers;
      std::unique_ptr<TableFile> table;
      ASSERT_NO_THROW(table = TableFile::Open(files, buffers, "/db/T.FF2"));
      EXPECT_NO_THROW(TableVerifier(*table).Verify());
    }
    if (created) {
      EXPECT_TRUE(files.Exists("/db/T.FF2"));
    }
    if (finished) break;
  }
}

// The writer: adds records with BLOBs and now and then rewrites the one before, reporting each
// change after its commit returned. Never returns.
[[noreturn]] void RunWriter(const std::string& path, int32_t firstId, int reportFd) {
  BufferManager buffers;
  auto table = TableFile::Open(PosixFiles(), buffers, path);
  std::map<int32_t, uint64_t> refs;
  for (int32_t id = firstId;; ++id) {
    Change(*table, buffers, id, 1);
    // Eight bytes are far below the pipe's atomic write limit, so a kill cannot leave half a
    // report.
    int32_t report[2] = {id, 1};
    if (write(reportFd, report, sizeof report) != sizeof report) _exit(3);
    // At ID 4 the writer rewrites record 3 from version 1 to 2, so kills also land in changes to
    // existing BLOBs.
    if (id % 4 == 0) {
      auto rows = ReadRows(*table);
      auto it = rows.find(id - 1);
      if (it != rows.end()) {
        Change(*table, buffers, id - 1, it->second.version + 1, it->second.ref);
        int32_t again[2] = {id - 1, it->second.version + 1};
        if (write(reportFd, again, sizeof again) != sizeof again) _exit(3);
      }
    }
  }
}

// Opens and verifies another table of the writer's folder, passes times (0: until killed);
// exits 1 at the first failure.
[[noreturn]] void RunReader(const std::string& path, int passes) {
  for (int pass = 0; passes == 0 || pass < passes; ++pass) {
    try {
      BufferManager buffers;
      auto table = TableFile::Open(PosixFiles(), buffers, path);
      TableVerifier(*table).Verify();
      if (ReadRows(*table).size() != 3) throw std::runtime_error("rows lost");
    } catch (const std::exception& e) {
      std::fprintf(stderr, "reader of %s, pass %d: %s\n", path.c_str(), pass, e.what());
      _exit(1);
    }
  }
  _exit(0);
}

void CreateTable(const std::string& path, int rows) {
  BufferManager buffers;
  auto tx = buffers.StartTransaction(1);
  auto table = TableFile::Create(PosixFiles(), buffers, path, Dictionary(), *tx);
  buffers.Commit(*tx);
  for (int32_t id = 1; id <= rows; ++id) Change(*table, buffers, id, 1);
}

// The child never returns from here: _exit ends it without running the rest of the test or the
// parent's destructors.
pid_t Spawn(const std::function<void()>& child) {
  pid_t pid = fork();
  if (pid == 0) {
    child();
    _exit(2);
  }
  return pid;
}

// Waits for the child and reaps it. Death by signal maps above 128, so SIGKILL gives 137 and
// cannot pass for a clean 0.
int ExitStatusOf(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(CommitCrash, ReadersOfOtherTablesNeverDisturbAWritersCommits) {
  testsupport::TempFolder folder;
  std::string path = folder / "A.FF2";
  CreateTable(path, 0);
  std::vector<std::string> others = {folder / "B.FF2", folder / "C.FF2"};
  for (const auto& other : others) CreateTable(other, 3);
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  pid_t writer = Spawn([&] {
    close(fds[0]);
    RunWriter(path, 1, fds[1]);
  });
  // The parent must drop its write end, and before the readers are forked, or the read loop below
  // would never see the end of the pipe.
  close(fds[1]);
  std::vector<pid_t> readers;
  for (const auto& other : others) readers.push_back(Spawn([&] { RunReader(other, 150); }));
  // Waiting for the readers also sets how long the writer runs, since it is killed only after they
  // finish.
  for (pid_t reader : readers) EXPECT_EQ(ExitStatusOf(reader), 0);
  kill(writer, SIGKILL);
  ExitStatusOf(writer);
  std::map<int32_t, int32_t> reported;
  int32_t report[2];
  while (read(fds[0], report, sizeof report) == sizeof report)
    reported[report[0]] = std::max(reported[report[0]], report[1]);
  close(fds[0]);
  EXPECT_GT(reported.size(), 0u);
  BufferManager buffers;
  auto table = TableFile::Open(PosixFiles(), buffers, path);
  ASSERT_NO_THROW(TableVerifier(*table).Verify());
  auto rows = ReadRows(*table);
  for (const auto& [id, version] : reported) {
    auto it = rows.find(id);
    ASSERT_TRUE(it != rows.end()) << "record " << id << " lost";
    // A newer version than reported is right: the writer may die after a commit returned but
    // before its report was written.
    EXPECT_GE(it->second.version, version) << id;
  }
}

TEST(CommitCrash, AWriterKilledAtRandomLosesNoReportedCommit) {
  const char* roundsText = std::getenv("QUILLERY_CRASH_ROUNDS");
  int rounds = roundsText ? std::atoi(roundsText) : 12;
  testsupport::TempFolder folder;
  std::string path = folder / "Crash.FF2";
  CreateTable(path, 0);
  // Readers of the folder's other tables run through every round.
  std::vector<std::string> others = {folder / "B.FF2", folder / "C.FF2"};
  for (const auto& other : others) CreateTable(other, 3);
  // The fixed seed repeats the same delays, 5 to 84 ms, though where each kill lands still depends
  // on scheduling.
  std::mt19937 random(20261215);
  std::map<int32_t, int32_t> reported;  // ID -> the latest version reported
  int survived = 0;
  uint64_t checked = 0;
  uint64_t lost = 0;
  int32_t nextId = 1;
  for (int round = 0; round < rounds; ++round) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      RunWriter(path, nextId, fds[1]);
    }
    close(fds[1]);
    std::vector<pid_t> readers;
    for (const auto& other : others) readers.push_back(Spawn([&] { RunReader(other, 0); }));
    std::this_thread::sleep_for(std::chrono::milliseconds(5 + random() % 80));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    for (pid_t reader : readers) {
      // A reader that failed has exited already; one still reading is stopped here.
      int early = 0;
      // With passes at 0 a reader exits only on failure, so one that can already be reaped here
      // has failed.
      if (waitpid(reader, &early, WNOHANG) == reader) {
        ADD_FAILURE() << "a reader failed in round " << round;
        continue;
      }
      kill(reader, SIGKILL);
      waitpid(reader, &early, 0);
    }
    int32_t report[2];
    while (read(fds[0], report, sizeof report) == sizeof report)
      reported[report[0]] = std::max(reported[report[0]], report[1]);
    close(fds[0]);

    BufferManager buffers;
    auto table = TableFile::Open(PosixFiles(), buffers, path);
    ASSERT_NO_THROW(TableVerifier(*table).Verify()) << "round " << round;
    auto rows = ReadRows(*table);
    // The map grows over all rounds, so a commit from the first round is checked again after every
    // later kill.
    for (const auto& [id, version] : reported) {
      ++checked;
      auto it = rows.find(id);
      if (it == rows.end() || it->second.version < version) ++lost;
    }
    for (const auto& [id, row] : rows) {
      EXPECT_EQ(row.content, Content(id, row.version)) << "record " << id << " round " << round;
      // The next writer starts above every ID in the table, including commits that were never
      // reported; reusing one would be refused by the ID index.
      nextId = std::max(nextId, id + 1);
    }
    ++survived;
  }
  std::printf("kills survived: %d, records checked: %llu, records lost: %llu\n", survived,
              static_cast<unsigned long long>(checked), static_cast<unsigned long long>(lost));
  EXPECT_EQ(lost, 0u);
}

}  // namespace
}  // namespace ff
