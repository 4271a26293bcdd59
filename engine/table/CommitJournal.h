// The commit journal: what makes a commit atomic and durable although blocks are written in place.
//
// Invariants (for every folder holding table files):
//  1. Before the first block of a commit is written in place, the committer's journal in the
//     folder of the commit's first file holds every block image of the commit, followed by a
//     commit record with a checksum, and has been flushed.
//  2. A journal belongs to one buffer manager, which holds its file lock from creating it until
//     removing it; its name was made durable before its first commit. Each commit writes over the
//     one before it, so a journal is created once and not once per commit.
//  3. A journal without its commit record or with a wrong checksum was never acted on: the files
//     still hold the state before that commit, and the journal is simply removed.
//  4. Journals are created and recovered only under the folder's exclusive lock, and only
//     journals no live owner holds are recovered: a complete one is replayed (all its images
//     written again, then flushed) before any table of the folder is opened, oldest first;
//     replaying twice is harmless. A file whose header LSN is above the journal's was committed
//     to later, so the journal's images are stale for it; a file another process holds open was
//     opened after recovery, so it is left alone.
// The table file format itself is unchanged: a folder without journals is a plain folder.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/common/FileAccess.h"

namespace ff {

struct JournalBlock {
  std::string path;  // the table file's path
  uint32_t block;
  uint32_t blockSize;
  const uint8_t* image;
};

class CommitJournal {
 public:
  static constexpr const char* kExtension = ".FF$";

  // Creates a journal of the caller's own in folder: under the folder lock, recovers what
  // earlier owners left, then makes a journal with a free name and makes the name durable.
  CommitJournal(FileSystem& files, const std::string& folder);
  // Removes the journal, unless it was handed over to recovery.
  ~CommitJournal();
  CommitJournal(const CommitJournal&) = delete;
  CommitJournal& operator=(const CommitJournal&) = delete;

  const std::string& Path() const { return path_; }
  // The bytes the journal file holds (room a commit of that size can reuse).
  uint64_t Size() const { return size_; }
  // Writes and flushes the commit's images over the previous commit's (invariant 1).
  void Write(uint32_t lsn, const std::vector<JournalBlock>& blocks);
  // The same, taking block i's image from imageOf(i), asked once each in order (the pointer
  // needs to last until the next call): a commit larger than memory streams through.
  void Write(uint32_t lsn, const std::vector<JournalBlock>& blocks,
             const std::function<const uint8_t*(size_t)>& imageOf);
  // Gives up ownership of a complete journal whose commit could not reach its files: the file
  // stays, unlocked, so the next recovery finishes the commit.
  void HandOver();

  // Replays complete journals of a folder that no live owner holds and removes the rest
  // (invariants 3 and 4). Returns how many were replayed.
  static int Recover(FileSystem& files, const std::string& folder);
  // The bytes a journal for these blocks takes.
  static uint64_t SizeOf(const std::vector<JournalBlock>& blocks);

 private:
  // Recovery with the folder lock already held.
  static int RecoverLocked(FileSystem& files, const std::string& folder);

  FileSystem& files_;
  std::string folder_;
  std::string path_;
  std::unique_ptr<FileHandle> handle_;
  uint64_t size_ = 0;  // bytes the file holds
  std::vector<uint8_t> buffer_;  // the writer's, kept across commits
};

}  // namespace ff
