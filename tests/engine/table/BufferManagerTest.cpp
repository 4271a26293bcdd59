#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "engine/common/Exceptions.h"
#include "engine/common/FaultFileSystem.h"
#include "engine/common/ForwardingFileSystem.h"
#include "engine/table/BlockFormat.h"
#include "engine/table/BufferManager.h"
#include "engine/table/CommitJournal.h"
#include "tests/support/PowerCut.h"
#include "tests/support/TempFolder.h"

namespace ff {
namespace {

constexpr uint32_t kBlock = 4096;

struct Fixture {
  FaultFileSystem files;
  BufferManager buffers{8 * kBlock};
  std::unique_ptr<BufferedFile> file;

  explicit Fixture(uint32_t blocks) {
    std::string bytes;
    for (uint32_t b = 0; b < blocks; ++b) bytes += std::string(kBlock, char('a' + b));
    files.SetContents("/f", bytes);
    file = buffers.Attach(files, files.Open("/f", OpenMode::kReadWrite), kBlock, "f");
  }
  char At(uint32_t block, size_t offset = 100) { return files.Contents("/f")[block * kBlock + offset]; }
};

TEST(BufferManager, ChangesStayInTheTransactionUntilCommit) {
  Fixture f(4);
  auto tx = f.buffers.StartTransaction(7);
  uint8_t* copy = f.buffers.Modify(*f.file, 3, *tx);
  copy[100] = 'X';
  EXPECT_EQ(f.buffers.Read(*f.file, 3, tx.get()).Data()[100], 'X');
  EXPECT_EQ(f.buffers.Read(*f.file, 3, nullptr).Data()[100], 'd');
  EXPECT_EQ(f.At(3), 'd');
  EXPECT_FALSE(f.buffers.Commit(*tx));
  EXPECT_EQ(f.At(3), 'X');
  EXPECT_EQ(f.buffers.Read(*f.file, 3, nullptr).Data()[100], 'X');
}

TEST(BufferManager, CommitStampsTheLsnAndWritesBlocksZeroToTwoLast) {
  Fixture f(6);
  auto tx = f.buffers.StartTransaction(42);
  for (uint32_t b : {1u, 5u, 2u, 4u}) f.buffers.Modify(*f.file, b, *tx)[100] = 'Z';
  f.files.ClearWriteLog();
  f.buffers.Commit(*tx);
  std::vector<uint64_t> blocks;
  for (const auto& [path, offset] : f.files.WriteLog())
    if (path == "/f") blocks.push_back(offset / kBlock);  // the commit journal is written first
  // Neighbouring blocks go out in one write: 4 and 5, then 0 to 2.
  EXPECT_EQ(blocks, (std::vector<uint64_t>{4, 0}));
  for (uint32_t b : {0u, 1u, 2u, 4u, 5u}) {
    uint32_t lsn;
    std::memcpy(&lsn, f.files.Contents("/f").data() + b * kBlock + 12, 4);
    EXPECT_EQ(lsn, 42u) << b;
  }
  EXPECT_EQ(f.At(3, 12), 'd');  // untouched block keeps its bytes
  EXPECT_GE(f.files.FlushCount(), 1);
}

TEST(BufferManager, RollbackDiscardsAndLeavesTheFileAlone) {
  Fixture f(3);
  std::string before = f.files.Contents("/f");
  auto tx = f.buffers.StartTransaction(1);
  f.buffers.Modify(*f.file, 1, *tx)[0] = 'Q';
  f.buffers.Append(*f.file, 3, *tx)[0] = 'N';
  f.buffers.Rollback(*tx);
  EXPECT_EQ(f.files.Contents("/f"), before);
  EXPECT_EQ(f.buffers.Read(*f.file, 1, nullptr).Data()[0], 'b');
  EXPECT_THROW(f.buffers.Read(*f.file, 3, nullptr), EffException);
}

TEST(BufferManager, NestedLevelsFoldIntoTheirParentOrVanish) {
  Fixture f(3);
  auto tx = f.buffers.StartTransaction(1);
  f.buffers.Modify(*f.file, 1, *tx)[0] = '1';
  f.buffers.StartNested(*tx);
  f.buffers.Modify(*f.file, 1, *tx)[0] = '2';
  f.buffers.Modify(*f.file, 2, *tx)[0] = '2';
  EXPECT_TRUE(f.buffers.Rollback(*tx));
  EXPECT_EQ(f.buffers.Read(*f.file, 1, tx.get()).Data()[0], '1');
  EXPECT_EQ(f.buffers.Read(*f.file, 2, tx.get()).Data()[0], 'c');
  f.buffers.StartNested(*tx);
  f.buffers.Modify(*f.file, 2, *tx)[0] = '3';
  EXPECT_TRUE(f.buffers.Commit(*tx));
  EXPECT_EQ(tx->NestingLevel(), 1);
  EXPECT_EQ(f.At(2, 0), 'c');
  EXPECT_FALSE(f.buffers.Commit(*tx));
  EXPECT_EQ(f.At(1, 0), '1');
  EXPECT_EQ(f.At(2, 0), '3');
}

// A transaction's first change to a cached block may take the cached buffer itself: readers
// outside the transaction, a block pinned meanwhile and a nested level must all still see theirs.
TEST(BufferManager, ChangingACachedBlockLeavesEveryOtherReaderItsOwnBytes) {
  struct Case {
    bool pinned, commit;
  } cases[] = {{false, true}, {false, false}, {true, true}, {true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "pinned " << c.pinned << " commit " << c.commit);
    Fixture f(4);
    BlockRef pin = f.buffers.Read(*f.file, 2, nullptr);
    if (!c.pinned) pin = BlockRef();
    auto tx = f.buffers.StartTransaction(5);
    f.buffers.Modify(*f.file, 2, *tx)[100] = 'X';
    if (c.pinned) EXPECT_EQ(pin.Data()[100], 'c');
    EXPECT_EQ(f.buffers.Read(*f.file, 2, nullptr).Data()[100], 'c');
    EXPECT_EQ(f.buffers.Read(*f.file, 2, tx.get()).Data()[100], 'X');
    // The outside read cached the committed block again; a nested level starts from the
    // transaction's copy all the same.
    f.buffers.StartNested(*tx);
    uint8_t* nested = f.buffers.Modify(*f.file, 2, *tx);
    EXPECT_EQ(nested[100], 'X');
    nested[101] = 'Y';
    EXPECT_EQ(f.buffers.Read(*f.file, 2, nullptr).Data()[101], 'c');
    EXPECT_TRUE(f.buffers.Commit(*tx));
    if (c.commit)
      f.buffers.Commit(*tx);
    else
      f.buffers.Rollback(*tx);
    const char expected100 = c.commit ? 'X' : 'c', expected101 = c.commit ? 'Y' : 'c';
    EXPECT_EQ(f.buffers.Read(*f.file, 2, nullptr).Data()[100], expected100);
    EXPECT_EQ(f.buffers.Read(*f.file, 2, nullptr).Data()[101], expected101);
    EXPECT_EQ(f.At(2, 100), expected100);
    if (c.pinned) EXPECT_EQ(pin.Data()[101], c.commit ? 'Y' : 'c');
  }
}

TEST(BufferManager, AppendedBlocksStartWithTheFiller) {
  Fixture f(1);
  auto tx = f.buffers.StartTransaction(3);
  uint8_t* added = f.buffers.Append(*f.file, 1, *tx);
  EXPECT_EQ(added[500], blk::kFiller);
  f.buffers.Commit(*tx);
  EXPECT_EQ(f.files.Contents("/f").size(), 2 * kBlock);
  EXPECT_EQ(f.At(1, 500), 'F');
}

TEST(BufferManager, CacheStaysWithinItsLimitAndStillReadsEverything) {
  Fixture f(32);
  for (int round = 0; round < 2; ++round)
    for (uint32_t b = 0; b < 32; ++b) {
      EXPECT_EQ(f.buffers.Read(*f.file, b, nullptr).Data()[7], 'a' + b);
      EXPECT_LE(f.buffers.CachedBytes(), 8 * kBlock);
    }
}

TEST(BufferManager, PinnedBlocksOutliveEviction) {
  Fixture f(32);
  BlockRef pinned = f.buffers.Read(*f.file, 0, nullptr);
  for (uint32_t b = 1; b < 32; ++b) f.buffers.Read(*f.file, b, nullptr);
  EXPECT_EQ(pinned.Data()[9], 'a');
}

TEST(BufferManager, FullDiskRefusesTheCommitBeforeWritingAnything) {
  Fixture f(2);
  std::string before = f.files.Contents("/f");
  f.files.SetCapacity(before.size() + kBlock);
  auto tx = f.buffers.StartTransaction(1);
  f.buffers.Modify(*f.file, 1, *tx)[0] = 'M';
  f.buffers.Append(*f.file, 2, *tx);
  f.buffers.Append(*f.file, 3, *tx);
  try {
    f.buffers.Commit(*tx);
    FAIL() << "committed beyond the disk";
  } catch (const EffException& e) {
    EXPECT_STREQ(e.what(), "The disk is out of free space");
  }
  EXPECT_EQ(f.files.Contents("/f"), before);
}

TEST(BufferManager, AWriteThatFailsOnceIsFinishedFromTheCommitsImages) {
  Fixture f(4);
  auto tx = f.buffers.StartTransaction(1);
  f.buffers.Modify(*f.file, 3, *tx)[0] = 'M';
  f.buffers.Modify(*f.file, 1, *tx)[0] = 'M';
  f.files.FailWriteNumber(2);  // the first write in place, after the journal
  EXPECT_FALSE(f.buffers.Commit(*tx));
  EXPECT_TRUE(tx->Ended());
  EXPECT_EQ(f.At(3, 0), 'M');
  EXPECT_EQ(f.At(1, 0), 'M');
  EXPECT_EQ(f.buffers.Read(*f.file, 3, nullptr).Data()[0], 'M');
}

// Writes to one file fail while armed, as a disk that went bad would.
class FailingWrites : public ForwardingFileSystem {
 public:
  using ForwardingFileSystem::ForwardingFileSystem;
  std::string failing;
  std::unique_ptr<FileHandle> Open(const std::string& p, OpenMode m) override {
    return std::make_unique<Handle>(*this, inner_.Open(p, m));
  }

 private:
  class Handle : public ForwardingFileHandle {
   public:
    Handle(FailingWrites& owner, std::unique_ptr<FileHandle> inner)
        : ForwardingFileHandle(std::move(inner)), owner_(owner) {}
    void WriteAt(uint64_t offset, const void* buffer, size_t size) override {
      if (Path() == owner_.failing) throw EffException(0, "write refused");
      ForwardingFileHandle::WriteAt(offset, buffer, size);
    }

   private:
    FailingWrites& owner_;
  };
};

TEST(BufferManager, ACommitWhoseFileCannotBeWrittenIsNotReadHalfWayAndIsFinishedByRecovery) {
  FaultFileSystem disk;
  FailingWrites files(disk);
  std::string before = std::string(kBlock, 'a') + std::string(kBlock, 'b');
  disk.SetContents("/d/f", before);
  BufferManager buffers;
  auto file = buffers.Attach(files, files.Open("/d/f", OpenMode::kReadWrite), kBlock, "f");
  auto tx = buffers.StartTransaction(1);
  buffers.Modify(*file, 1, *tx)[0] = 'M';
  files.failing = "/d/f";
  // The journal is complete, so the commit stands: it is reported done and finished later.
  EXPECT_FALSE(buffers.Commit(*tx));
  EXPECT_THROW(buffers.Read(*file, 1, nullptr), EffException);
  file.reset();
  files.failing.clear();
  disk.Crash();
  EXPECT_EQ(CommitJournal::Recover(disk, "/d"), 1);
  EXPECT_EQ(disk.Contents("/d/f")[kBlock], 'M');
  EXPECT_EQ(disk.List("/d"), std::vector<std::string>{"f"});
}

// Removes the owner's journal right after recovery opened it, as an owner finishing at that
// moment in another process does.
class OwnerLeavesDuringRecovery : public ForwardingFileSystem {
 public:
  using ForwardingFileSystem::ForwardingFileSystem;
  std::unique_ptr<FileHandle> Open(const std::string& path, OpenMode mode) override {
    auto handle = inner_.Open(path, mode);
    if (owner && path == owner->Path()) owner.reset();
    return handle;
  }
  std::unique_ptr<CommitJournal> owner;
};

TEST(BufferManager, AJournalItsOwnerRemovesWhileRecoveryOpensItIsPassedOver) {
  testsupport::TempFolder folder;
  OwnerLeavesDuringRecovery files(PosixFiles());
  files.owner = std::make_unique<CommitJournal>(PosixFiles(), folder.Path());
  EXPECT_EQ(CommitJournal::Recover(files, folder.Path()), 0);
  EXPECT_EQ(files.owner, nullptr);
  EXPECT_TRUE(files.List(folder.Path()).empty());
}

// A journal as an earlier version wrote it: magic "FFJOURN1" and a byte-wise FNV-1a checksum.
std::string ByteSumJournal(uint32_t lsn, const std::string& name, uint32_t block, const std::string& image) {
  auto put = [](std::string& out, const void* data, size_t size) { out.append(static_cast<const char*>(data), size); };
  std::string bytes = "FFJOURN1";
  uint32_t count = 1;
  uint16_t nameLength = uint16_t(name.size());
  uint32_t blockSize = uint32_t(image.size());
  put(bytes, &lsn, 4);
  put(bytes, &count, 4);
  put(bytes, &nameLength, 2);
  bytes += name;
  put(bytes, &block, 4);
  put(bytes, &blockSize, 4);
  bytes += image;
  uint64_t hash = 0xcbf29ce484222325ull;
  for (unsigned char c : bytes) hash = (hash ^ c) * 0x100000001b3ull;
  bytes += "FFCOMMIT";
  put(bytes, &hash, 8);
  return bytes;
}

TEST(BufferManager, AJournalOfTheByteWiseChecksumIsStillRecoveredAndADamagedOneIsNot) {
  FaultFileSystem disk;
  disk.SetContents("/d/f", std::string(2 * kBlock, 'a'));
  disk.SetContents("/d/00000001.FF$", ByteSumJournal(3, "f", 1, std::string(kBlock, 'M')));
  std::string damaged = ByteSumJournal(4, "f", 0, std::string(kBlock, 'X'));
  damaged[100] ^= 1;
  disk.SetContents("/d/00000002.FF$", damaged);
  EXPECT_EQ(CommitJournal::Recover(disk, "/d"), 1);
  EXPECT_EQ(disk.Contents("/d/f"), std::string(kBlock, 'a') + std::string(kBlock, 'M'));
  EXPECT_EQ(disk.List("/d"), std::vector<std::string>{"f"});
}

// Counts the name changes the commits make.
class NameChanges : public ForwardingFileSystem {
 public:
  using ForwardingFileSystem::ForwardingFileSystem;
  int creates = 0;
  int removals = 0;
  std::unique_ptr<FileHandle> Open(const std::string& p, OpenMode m) override {
    if (m == OpenMode::kCreate || m == OpenMode::kCreateOrTruncate) ++creates;
    return inner_.Open(p, m);
  }
  void Delete(const std::string& p) override {
    ++removals;
    inner_.Delete(p);
  }
  void Rename(const std::string& from, const std::string& to) override {
    ++removals;
    inner_.Rename(from, to);
  }
};

// Commits one transaction that puts mark at offset of block.
void CommitMark(BufferManager& buffers, BufferedFile& file, uint32_t block, size_t offset, char mark) {
  auto tx = buffers.StartTransaction(1);
  buffers.Modify(file, block, *tx)[offset] = mark;
  buffers.Commit(*tx);
}

TEST(BufferManager, CommitsReuseOneJournalAndFlushItOnceEach) {
  FaultFileSystem disk;
  NameChanges files(disk);
  disk.SetContents("/d/f", std::string(4 * kBlock, 'a'));
  BufferManager buffers;
  auto file = buffers.Attach(files, files.Open("/d/f", OpenMode::kReadWrite), kBlock, "f");
  auto commit = [&](char mark) { CommitMark(buffers, *file, 3, 0, mark); };
  commit('1');  // makes the journal
  EXPECT_EQ(files.creates, 1);
  int flushes = disk.FlushCount();
  int folderFlushes = disk.FolderFlushCount();
  for (char mark : {'2', '3', '4', '5'}) commit(mark);
  EXPECT_EQ(files.creates, 1);
  EXPECT_EQ(files.removals, 0);
  EXPECT_EQ(disk.FlushCount() - flushes, 4);  // the journal's; the file waits for the chain
  EXPECT_EQ(disk.FolderFlushCount(), folderFlushes);
  EXPECT_EQ(disk.Contents("/d/f")[3 * kBlock], '5');
  file.reset();  // the folder's last file: flushed, and its journal goes
  EXPECT_EQ(disk.List("/d"), std::vector<std::string>{"f"});
  disk.Crash();
  EXPECT_EQ(disk.Contents("/d/f")[3 * kBlock], '5');
}

// A file whose block 0 carries a table header, so recovery weighs its LSN.
std::string HeaderedFile(uint32_t blocks) {
  std::string bytes(size_t(blocks) * kBlock, 'a');
  uint32_t signature = blk::kHeaderSignature;
  std::memcpy(bytes.data() + blk::kSignature, &signature, 4);
  std::memset(bytes.data() + blk::kLsn, 0, 4);
  return bytes;
}

TEST(BufferManager, ACrashKeepsEveryCommitOfTheChainWhicheverBlocksTheSystemWroteBack) {
  struct Case {
    const char* name;
    std::vector<uint32_t> writtenBack;  // blocks made durable before the power fails
  };
  for (const Case& c : std::vector<Case>{{"none", {}},
                                         {"the header of the last commit only", {0}},
                                         {"the header and the last commit's block", {0, 5}},
                                         {"the first commit's block only", {3}},
                                         {"all", {0, 3, 5}}}) {
    SCOPED_TRACE(c.name);
    FaultFileSystem disk;
    testsupport::PowerCut cut(disk);
    disk.SetContents("/d/f", HeaderedFile(6));
    {
      BufferManager buffers;
      auto file = buffers.Attach(cut, cut.Open("/d/f", OpenMode::kReadWrite), kBlock, "f");
      CommitMark(buffers, *file, 3, 100, 'A');
      CommitMark(buffers, *file, 5, 100, 'B');
      for (uint32_t block : c.writtenBack) disk.WriteBack("/d/f", uint64_t(block) * kBlock, kBlock);
      cut.FailNow();
    }
    disk.Crash();
    EXPECT_EQ(CommitJournal::Recover(disk, "/d"), 1);
    EXPECT_EQ(disk.Contents("/d/f")[3 * kBlock + 100], 'A');
    EXPECT_EQ(disk.Contents("/d/f")[5 * kBlock + 100], 'B');
  }
}

TEST(BufferManager, AFullChainFlushesItsFilesAndStartsAgain) {
  FaultFileSystem disk;
  testsupport::PowerCut cut(disk);
  disk.SetContents("/d/f", HeaderedFile(3));
  const int commits = 1000;  // some 8 MB of journal: several chains
  {
    BufferManager buffers;
    auto file = buffers.Attach(cut, cut.Open("/d/f", OpenMode::kReadWrite), kBlock, "f");
    int flushes = disk.FlushCount();
    for (int i = 0; i < commits; ++i) {
      auto tx = buffers.StartTransaction(1);
      std::memcpy(buffers.Modify(*file, 1 + i % 2, *tx) + 100, &i, 4);
      buffers.Commit(*tx);
    }
    const int fileFlushes = disk.FlushCount() - flushes - commits;
    EXPECT_GE(fileFlushes, 2);
    EXPECT_LT(fileFlushes, commits / 50);
    cut.FailNow();
  }
  disk.Crash();
  EXPECT_EQ(CommitJournal::Recover(disk, "/d"), 1);
  int last[2];
  std::memcpy(&last[0], disk.Contents("/d/f").data() + kBlock + 100, 4);
  std::memcpy(&last[1], disk.Contents("/d/f").data() + 2 * kBlock + 100, 4);
  EXPECT_EQ(last[0], commits - 2);
  EXPECT_EQ(last[1], commits - 1);
}

// A closes f, which B then changes; A opens it again and commits to it. The commits A's journal
// held for f before it let go of f must not come back over B's.
TEST(BufferManager, AFileClosedAndChangedByAnotherIsNotTurnedBackByTheFirstOwnersJournal) {
  FaultFileSystem disk;
  testsupport::PowerCut cut(disk);
  disk.SetContents("/d/f", HeaderedFile(4));
  disk.SetContents("/d/keep", std::string(kBlock, 'k'));
  auto a = std::make_unique<BufferManager>();
  auto keep = a->Attach(cut, cut.Open("/d/keep", OpenMode::kReadWrite), kBlock, "keep");  // keeps A's journal
  auto commit = [](BufferManager& buffers, BufferedFile& file, uint32_t block, char mark) {
    CommitMark(buffers, file, block, 100, mark);
  };
  {
    auto f = a->Attach(cut, cut.Open("/d/f", OpenMode::kReadWrite), kBlock, "f");
    for (char mark : {'1', '2', '3'}) commit(*a, *f, 2, mark);
  }
  {
    BufferManager b;
    auto f = b.Attach(cut, cut.Open("/d/f", OpenMode::kReadWrite), kBlock, "f");
    commit(b, *f, 2, 'B');
  }
  disk.FlushFolder("/d");  // B's journal is gone for good
  {
    auto f = a->Attach(cut, cut.Open("/d/f", OpenMode::kReadWrite), kBlock, "f");
    commit(*a, *f, 3, 'N');  // an entry as long as the old ones, written over the first of them
    cut.FailNow();
  }
  keep.reset();
  a.reset();
  disk.Crash();
  EXPECT_EQ(CommitJournal::Recover(disk, "/d"), 1);
  EXPECT_EQ(disk.Contents("/d/f")[2 * kBlock + 100], 'B');
  EXPECT_EQ(disk.Contents("/d/f")[3 * kBlock + 100], 'N');
}

TEST(BufferManager, FlushingAFileMakesItsCommitsDurableInItOrRaises) {
  FaultFileSystem disk;
  testsupport::PowerCut cut(disk);
  disk.SetContents("/d/f", std::string(4 * kBlock, 'a'));
  BufferManager buffers;
  auto file = buffers.Attach(cut, cut.Open("/d/f", OpenMode::kReadWrite), kBlock, "f");
  auto commit = [&](char mark) { CommitMark(buffers, *file, 3, 0, mark); };
  commit('X');
  buffers.FlushFile(*file);
  disk.Crash();  // no recovery: the file itself holds the commit
  EXPECT_EQ(disk.Contents("/d/f")[3 * kBlock], 'X');
  commit('Y');
  cut.FailNow();
  EXPECT_THROW(buffers.FlushFile(*file), EffException);
}

TEST(BufferManager, ClosingAFileTakesItsBlocksOutOfRunningTransactions) {
  Fixture f(2);
  FaultFileSystem& files = f.files;
  files.SetContents("/g", std::string(2 * kBlock, 'g'));
  auto other = f.buffers.Attach(files, files.Open("/g", OpenMode::kReadWrite), kBlock, "g");
  auto tx = f.buffers.StartTransaction(1);
  f.buffers.Modify(*other, 1, *tx)[0] = 'M';
  f.buffers.Modify(*f.file, 1, *tx)[0] = 'M';
  other.reset();
  EXPECT_EQ(tx->ChangedBlockCount(), 1u);
  f.buffers.Commit(*tx);
  EXPECT_EQ(f.At(1, 0), 'M');
  EXPECT_EQ(files.Contents("/g"), std::string(2 * kBlock, 'g'));
}

TEST(BufferManager, CorruptedTransactionCannotCommit) {
  Fixture f(2);
  std::string before = f.files.Contents("/f");
  auto tx = f.buffers.StartTransaction(1);
  f.buffers.Modify(*f.file, 1, *tx)[0] = 'M';
  tx->MarkCorrupted();
  try {
    f.buffers.Commit(*tx);
    FAIL();
  } catch (const EffDatabaseError& e) {
    EXPECT_EQ(e.ErrorCode(), res::kTransactionCorrupt);
  }
  EXPECT_EQ(f.files.Contents("/f"), before);
}

// A transaction that changes every block of a 64-block file, one change after another, each block
// marked with its number and the round; the buffer manager may hold 8 blocks.
struct SpillingTransaction {
  Fixture f{64};
  std::string before = f.files.Contents("/f");
  std::unique_ptr<Transaction> tx = f.buffers.StartTransaction(9);
  size_t mostInMemory = 0;

  void ChangeAll(char round) {
    for (uint32_t b = 0; b < 64; ++b) {
      uint8_t* copy = f.buffers.Modify(*f.file, b, *tx);
      copy[100] = round;
      copy[101] = char(b);
      f.buffers.SafePoint(*tx);
      mostInMemory = std::max(mostInMemory, tx->BytesInMemory());
    }
  }
  // What the transaction sees of every block.
  std::string Seen() {
    std::string seen;
    for (uint32_t b = 0; b < 64; ++b) {
      BlockRef block = f.buffers.Read(*f.file, b, tx.get());
      seen += char(block.Data()[100]);
      seen += char(block.Data()[101]);
    }
    return seen;
  }
  static std::string Expected(char round) {
    std::string expected;
    for (uint32_t b = 0; b < 64; ++b) expected += {round, char(b)};
    return expected;
  }
};

TEST(BufferManager, ChangesPastMaxRamWaitInASpillFileAndAllReachTheFileAtCommit) {
  SpillingTransaction s;
  s.ChangeAll('1');
  s.ChangeAll('2');
  EXPECT_TRUE(s.tx->Spilled());
  EXPECT_LE(s.mostInMemory, 8 * kBlock) << "the copies stay within MaxRAM from one safe point to the next";
  EXPECT_EQ(s.Seen(), SpillingTransaction::Expected('2'));
  EXPECT_EQ(s.f.files.Contents("/f"), s.before);
  EXPECT_EQ(s.f.files.List("/"), std::vector<std::string>{"f"}) << "the spill file has no name in the folder";
  EXPECT_FALSE(s.f.buffers.Commit(*s.tx));
  const std::string after = s.f.files.Contents("/f");
  for (uint32_t b = 0; b < 64; ++b) {
    EXPECT_EQ(after[b * kBlock + 100], '2') << b;
    EXPECT_EQ(after[b * kBlock + 101], char(b)) << b;
    uint32_t lsn;
    std::memcpy(&lsn, after.data() + b * kBlock + 12, 4);
    EXPECT_EQ(lsn, 9u) << b;
  }
  EXPECT_EQ(s.tx->BytesInMemory(), 0u);
}

TEST(BufferManager, ASpilledTransactionRolledBackLeavesTheFileAsItWas) {
  SpillingTransaction s;
  s.ChangeAll('1');
  ASSERT_TRUE(s.tx->Spilled());
  EXPECT_FALSE(s.f.buffers.Rollback(*s.tx));
  EXPECT_EQ(s.f.files.Contents("/f"), s.before);
  EXPECT_EQ(s.tx->BytesInMemory(), 0u);
  EXPECT_EQ(s.f.buffers.Read(*s.f.file, 40, nullptr).Data()[100], 'a' + 40);
}

TEST(BufferManager, NestedLevelsOverSpilledCopiesFoldOrVanish) {
  SpillingTransaction s;
  s.ChangeAll('1');
  ASSERT_TRUE(s.tx->Spilled());
  s.f.buffers.StartNested(*s.tx);
  s.ChangeAll('2');
  EXPECT_TRUE(s.f.buffers.Rollback(*s.tx));
  EXPECT_EQ(s.Seen(), SpillingTransaction::Expected('1'));
  s.f.buffers.StartNested(*s.tx);
  s.ChangeAll('3');
  EXPECT_TRUE(s.f.buffers.Commit(*s.tx));
  s.f.buffers.SafePoint(*s.tx);
  EXPECT_EQ(s.Seen(), SpillingTransaction::Expected('3'));
  EXPECT_FALSE(s.f.buffers.Commit(*s.tx));
  EXPECT_EQ(s.f.files.Contents("/f")[63 * kBlock + 100], '3');
}

TEST(BufferManager, ASpilledCommitWhoseLastWriteFailsOnceIsFinishedFromItsImages) {
  SpillingTransaction s;
  s.ChangeAll('1');
  ASSERT_TRUE(s.tx->Spilled());
  s.f.files.FailWriteNumber(3);  // after the journal and the run of blocks 3 to 63: blocks 0 to 2
  EXPECT_FALSE(s.f.buffers.Commit(*s.tx));
  const std::string after = s.f.files.Contents("/f");
  for (uint32_t b = 0; b < 64; ++b) {
    EXPECT_EQ(after[b * kBlock + 100], '1') << b;
    EXPECT_EQ(after[b * kBlock + 101], char(b)) << b;
    BlockRef cached = s.f.buffers.Read(*s.f.file, b, nullptr);
    EXPECT_EQ(std::memcmp(cached.Data(), after.data() + b * kBlock, kBlock), 0) << b;
  }
}

TEST(BufferManager, ASpilledCommitLargerThanTheJournalBufferIsFinishedByRecovery) {
  constexpr uint32_t kBlocks = 300;  // a journal of more than 1 MiB
  FaultFileSystem disk;
  FailingWrites files(disk);
  disk.SetContents("/d/f", std::string(size_t{kBlocks} * kBlock, 'a'));
  BufferManager buffers{8 * kBlock};
  auto file = buffers.Attach(files, files.Open("/d/f", OpenMode::kReadWrite), kBlock, "f");
  auto tx = buffers.StartTransaction(5);
  for (uint32_t b = 0; b < kBlocks; ++b) {
    uint8_t* copy = buffers.Modify(*file, b, *tx);
    copy[100] = 'M';
    copy[101] = char(b);
    buffers.SafePoint(*tx);
  }
  ASSERT_TRUE(tx->Spilled());
  files.failing = "/d/f";
  EXPECT_FALSE(buffers.Commit(*tx));
  file.reset();
  files.failing.clear();
  disk.Crash();
  EXPECT_EQ(CommitJournal::Recover(disk, "/d"), 1);
  const std::string after = disk.Contents("/d/f");
  for (uint32_t b = 0; b < kBlocks; ++b) {
    EXPECT_EQ(after[b * kBlock + 100], 'M') << b;
    EXPECT_EQ(after[b * kBlock + 101], char(b)) << b;
    uint32_t lsn;
    std::memcpy(&lsn, after.data() + b * kBlock + 12, 4);
    EXPECT_EQ(lsn, 5u) << b;
  }
  EXPECT_EQ(disk.List("/d"), std::vector<std::string>{"f"});
}

TEST(BufferManager, ASpillFileThatCannotBeWrittenKeepsTheCopiesInMemory) {
  SpillingTransaction s;
  s.f.files.SetCapacity(s.before.size());  // no room for a spill file
  s.ChangeAll('1');
  EXPECT_GT(s.tx->BytesInMemory(), 8 * kBlock);
  EXPECT_EQ(s.Seen(), SpillingTransaction::Expected('1'));
  s.f.files.SetCapacity(UINT64_MAX);
  EXPECT_FALSE(s.f.buffers.Commit(*s.tx));
  EXPECT_EQ(s.f.files.Contents("/f")[63 * kBlock + 100], '1');
}

}  // namespace
}  // namespace ff
