/*
 * Runs the FileSystem interface through two implementations: the one returned by PosixFiles(), on
 * real temporary folders, and FaultFileSystem, which can also lose unflushed data, fail a chosen
 * write or run out of space. Open() and OpenFolder() hand out handles, and destroying a handle is
 * what gives up its lock, so scopes and reset() calls are part of what is tested. Contents and
 * names become durable separately: a file's Flush() covers its bytes, and a Flush() of its folder
 * covers creations, renames and deletions.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/common/EngineMessages.h"
#include "engine/common/Exceptions.h"
#include "engine/common/FaultFileSystem.h"
#include "engine/common/FileAccess.h"
#include "tests/support/EngineErrors.h"
#include "tests/support/TempFolder.h"

namespace ff {
namespace {

using testsupport::ErrorOf;

// ---- the real file system ----

TEST(PosixFiles, WritesReadsTruncatesAndRenames) {
  testsupport::TempFolder folder;
  FileSystem& files = PosixFiles();
  std::string path = folder / "a.bin";
  {
    auto file = files.Open(path, OpenMode::kCreate);
    // The tail is written before the head, so the file must grow over a gap: 4096 + 4 bytes gives
    // the size of 4100 expected below.
    file->WriteAt(4096, "tail", 4);
    file->WriteAt(0, "head", 4);
    file->Flush();
    EXPECT_EQ(file->Size(), 4100u);
    char buffer[4];
    file->ReadAt(4096, buffer, 4);
    EXPECT_EQ(std::string(buffer, 4), "tail");
    // Cuts inside the gap: what stays is "head" and four bytes that were never written.
    file->Truncate(8);
    EXPECT_EQ(file->Size(), 8u);
  }
  // The handle went out of scope with the block above, so the rename works on a closed file.
  files.Rename(path, folder / "b.bin");
  EXPECT_FALSE(files.Exists(path));
  EXPECT_TRUE(files.Exists(folder / "b.bin"));
  EXPECT_EQ(files.List(folder.Path()), std::vector<std::string>{"b.bin"});
  EXPECT_GT(files.FreeSpace(folder / "b.bin"), 0u);
  EXPECT_GT(files.ModificationStamp(folder / "b.bin"), 0);
  files.Delete(folder / "b.bin");
  EXPECT_FALSE(files.Exists(folder / "b.bin"));
}

TEST(PosixFiles, FailuresCarryTheFileAndTheSystemsReason) {
  testsupport::TempFolder folder;
  std::string path = folder / "missing.bin";
  try {
    PosixFiles().Open(path, OpenMode::kReadWrite);
    FAIL() << "opened a missing file";
  } catch (const EffException& e) {
    EXPECT_EQ(e.MessageNumber(), msg::kFileOpenError);
    // The text must name the path as well as the system's own words for the failure, since the
    // message number alone gives neither.
    EXPECT_NE(std::string(e.what()).find(path), std::string::npos);
    EXPECT_NE(std::string(e.what()).find("No such file"), std::string::npos);
  }
  auto file = PosixFiles().Open(folder / "short.bin", OpenMode::kCreate);
  file->WriteAt(0, "abc", 3);
  char buffer[8];
  // A read is all or nothing: asking for 8 bytes of a 3-byte file throws instead of returning the
  // 3 that exist.
  EXPECT_THROW(file->ReadAt(0, buffer, 8), EffException);  // past the end
  // kCreate refuses a name that already exists, so it can't silently empty a file.
  EXPECT_THROW(PosixFiles().Open(folder / "short.bin", OpenMode::kCreate), EffException);
}

TEST(PosixFiles, ExclusiveLockKeepsASecondOpenOut) {
  testsupport::TempFolder folder;
  std::string path = folder.Write("t.bin", "x");
  auto first = PosixFiles().Open(path, OpenMode::kReadWrite);
  ASSERT_TRUE(first->TryLock(true));
  auto second = PosixFiles().Open(path, OpenMode::kReadWrite);
  // Both handles belong to one process and must still exclude each other. Classic POSIX record
  // locks belong to the process and would let the second one through.
  EXPECT_FALSE(second->TryLock(true));
  EXPECT_FALSE(second->TryLock(false));
  // There is no unlock call: destroying the handle releases the lock, and the second handle can
  // then take it without being reopened.
  first.reset();
  EXPECT_TRUE(second->TryLock(true));
}

TEST(PosixFiles, SharedLocksLetReadersIn) {
  testsupport::TempFolder folder;
  std::string path = folder.Write("t.bin", "x");
  auto a = PosixFiles().Open(path, OpenMode::kReadOnly);
  auto b = PosixFiles().Open(path, OpenMode::kReadOnly);
  EXPECT_TRUE(a->TryLock(false));
  EXPECT_TRUE(b->TryLock(false));
  auto writer = PosixFiles().Open(path, OpenMode::kReadWrite);
  // A writer is refused while readers hold shared locks, here two of them.
  EXPECT_FALSE(writer->TryLock(true));
}

// ---- the fault-injecting file system ----

TEST(FaultFileSystem, CrashLosesWhatWasNotFlushed) {
  FaultFileSystem files;
  auto file = files.Open("/d/t", OpenMode::kCreate);
  file->WriteAt(0, "durable", 7);
  file->Flush();
  // Makes the name "t" durable. Flushing the file covered its bytes, but without this the crash
  // would take the new name away.
  files.OpenFolder("/d")->Flush();
  // Overwrites four of the seven durable bytes, and the next write appends five: "durable" becomes
  // "LOSTble-more". Reads see this at once, though none of it is flushed.
  file->WriteAt(0, "LOST", 4);
  file->WriteAt(7, "-more", 5);
  EXPECT_EQ(files.Contents("/d/t"), "LOSTble-more");
  files.Crash();
  EXPECT_EQ(files.Contents("/d/t"), "durable");
  // The handle opened before the crash still works and sees the file cut back to its 7 flushed
  // bytes.
  EXPECT_EQ(file->Size(), 7u);
}

TEST(FaultFileSystem, NameChangesNeedTheirFolderFlushed) {
  FaultFileSystem files;
  // SetContents puts down a file that already survives a crash, name included: nothing flushes
  // these three, yet they are expected after Crash().
  files.SetContents("/d/old", "kept");
  files.SetContents("/d/gone", "removed");
  files.SetContents("/e/other", "x");
  auto created = files.Open("/d/new", OpenMode::kCreate);
  created->WriteAt(0, "n", 1);
  // Flushes the bytes but not the folder, so "new" is absent from the list after the crash.
  created->Flush();
  files.Rename("/d/old", "/d/renamed");
  files.Delete("/d/gone");
  files.Crash();  // no folder flush: every name is as it was
  EXPECT_EQ(files.List("/d"), (std::vector<std::string>{"gone", "old"}));
  EXPECT_EQ(files.Contents("/d/old"), "kept");

  // The crash removed this name, so the file has to be created again.
  auto again = files.Open("/d/new", OpenMode::kCreate);
  again->WriteAt(0, "n", 1);
  again->Flush();
  files.Rename("/d/old", "/d/renamed");
  files.Delete("/d/gone");
  // One folder flush settles all three changes in "/d": the creation, the rename and the deletion.
  files.OpenFolder("/d")->Flush();
  files.Delete("/e/other");  // another folder, not flushed
  files.Crash();
  EXPECT_EQ(files.List("/d"), (std::vector<std::string>{"new", "renamed"}));
  EXPECT_EQ(files.Contents("/d/renamed"), "kept");
  EXPECT_EQ(files.Contents("/e/other"), "x");
}

TEST(FaultFileSystem, FolderLocksExcludeAsFileLocksDo) {
  FaultFileSystem files;
  files.MakeFolder("/d");
  auto shared1 = files.OpenFolder("/d");
  auto shared2 = files.OpenFolder("/d");
  EXPECT_TRUE(shared1->TryLock(false));
  EXPECT_TRUE(shared2->TryLock(false));
  auto writer = files.OpenFolder("/d");
  EXPECT_FALSE(writer->TryLock(true));
  // Where TryLock returns false, LockFolder raises an error that names the folder.
  EXPECT_EQ(ErrorOf([&] { LockFolder(files, "/d", true, 0); }), "The file is locked by another user [/d]");
  shared1.reset();
  shared2.reset();
  // A refused handle stays usable: the same writer succeeds once both shared holders are gone.
  EXPECT_TRUE(writer->TryLock(true));
  EXPECT_THROW(files.OpenFolder("/nowhere"), EffException);
}

TEST(PosixFiles, FoldersFlushAndLockAcrossOpenings) {
  testsupport::TempFolder folder;
  EXPECT_TRUE(PosixFiles().IsFolder(folder.Path()));
  EXPECT_FALSE(PosixFiles().IsFolder(folder.Write("f", "x")));
  // The returned handle holds the lock, so it must be kept alive. Passing true asks for an
  // exclusive lock, which is why even a shared request fails below.
  auto held = LockFolder(PosixFiles(), folder.Path(), true);
  held->Flush();
  auto other = PosixFiles().OpenFolder(folder.Path());
  EXPECT_FALSE(other->TryLock(false));
  held.reset();
  EXPECT_TRUE(other->TryLock(false));
}

TEST(FaultFileSystem, FailsTheChosenWriteOnly) {
  FaultFileSystem files;
  auto file = files.Open("/t", OpenMode::kCreate);
  // Writes are counted from here: "a" is the first, "b" the second and fails, "c" the third and
  // passes. The result "ac" shows that the failed write left no byte behind and that the fault
  // does not repeat.
  files.FailWriteNumber(2);
  file->WriteAt(0, "a", 1);
  try {
    file->WriteAt(1, "b", 1);
    FAIL() << "second write did not fail";
  } catch (const EffException& e) {
    EXPECT_EQ(e.MessageNumber(), msg::kFileWriteError);
  }
  file->WriteAt(1, "c", 1);
  EXPECT_EQ(files.Contents("/t"), "ac");
}

TEST(FaultFileSystem, FullDiskRefusesGrowthButNotOverwrites) {
  FaultFileSystem files;
  files.SetCapacity(10);
  auto file = files.Open("/t", OpenMode::kCreate);
  file->WriteAt(0, "0123456789", 10);
  EXPECT_EQ(files.FreeSpace("/t"), 0u);
  // Byte 10 would make the file 11 bytes long with a capacity of 10. The overwrite below stays
  // within the existing bytes, so it needs no space and gives "abc3456789".
  EXPECT_THROW(file->WriteAt(10, "x", 1), EffException);
  file->WriteAt(0, "abc", 3);
  EXPECT_EQ(files.Contents("/t"), "abc3456789");
}

TEST(FaultFileSystem, LocksReadOnlyAttributeAndNames) {
  FaultFileSystem files;
  auto a = files.Open("/f/t", OpenMode::kCreate);
  ASSERT_TRUE(a->TryLock(true));
  auto b = files.Open("/f/t", OpenMode::kReadWrite);
  EXPECT_FALSE(b->TryLock(true));
  a.reset();
  EXPECT_TRUE(b->TryLock(true));
  // Closes the last writable handle before the attribute is set, so the refusals below come from
  // fresh opens.
  b.reset();
  files.SetReadOnlyAttribute("/f/t", true);
  EXPECT_TRUE(files.IsReadOnlyFile("/f/t"));
  EXPECT_THROW(files.Open("/f/t", OpenMode::kReadWrite), EffException);
  auto reader = files.Open("/f/t", OpenMode::kReadOnly);
  EXPECT_THROW(reader->WriteAt(0, "x", 1), EffException);
  // Neither the read-only attribute nor the open reader prevents a rename. The old name is then
  // gone, and deleting it is an error, not a no-op.
  files.Rename("/f/t", "/f/u");
  EXPECT_EQ(files.List("/f"), std::vector<std::string>{"u"});
  EXPECT_THROW(files.Delete("/f/t"), EffException);
}

}  // namespace
}  // namespace ff
