// The commit journal: what makes a commit atomic and durable although blocks are written in place.
//
// Invariants (for every folder holding table files):
//  1. Before the first block of a commit is written in place, the committer's journal in the
//     folder of the commit's first file holds every block image of the commit in an entry ending
//     with a commit record and a checksum, and has been flushed.
//  2. A journal belongs to one buffer manager, which holds its file lock from creating it until
//     removing it; its name was made durable before its first commit. Commits are appended to a
//     chain, each entry numbered one above the one before; the files a chain's commits wrote in
//     place are flushed only when the chain is full (or a file leaves), and then the chain starts
//     again from the journal's start. So a commit costs one flush, and a journal is created once.
//  3. An entry that is incomplete, damaged or wrongly numbered was never acted on, and neither
//     was anything after it: the chain ends there. A journal with no complete entry is removed.
//  4. Journals are created and recovered only under the folder's exclusive lock, and only
//     journals no live owner holds are recovered: before any table of the folder is opened, the
//     images of every complete entry are written again, per file in LSN order, then the file is
//     flushed; replaying twice is harmless. A file whose header LSN is above a journal's newest
//     commit to it was committed to later, by someone who opened it after the journal's owner had
//     flushed and closed it, so that journal's images are stale for it; a file another process
//     holds open was opened after recovery, so it is left alone.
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
  // True when an entry of this many bytes no longer fits behind the chain: the caller flushes
  // the files the chain's commits wrote in place, then calls Restart.
  bool Full(uint64_t entryBytes) const;
  // The chain's files are flushed: the next entry goes at the journal's start.
  void Restart() { chainEnd_ = 0; }
  // How much the file grows to take an entry of this many bytes.
  uint64_t GrowthFor(uint64_t entryBytes) const;
  // Appends the commit's images to the chain and flushes them (invariant 1).
  void Write(uint32_t lsn, const std::vector<JournalBlock>& blocks);
  // The same, taking block i's image from imageOf(i), asked once each in order (the pointer
  // needs to last until the next call): a commit larger than memory streams through.
  void Write(uint32_t lsn, const std::vector<JournalBlock>& blocks,
             const std::function<const uint8_t*(size_t)>& imageOf);
  // Gives up ownership of a complete journal whose commit could not reach its files: the file
  // stays, unlocked, so the next recovery finishes the commit.
  void HandOver();

  // Replays complete journals of a folder that no live owner holds and removes the rest
  // (invariants 3 and 4). Returns how many journals were replayed.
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
  uint64_t size_ = 0;            // bytes the file holds
  uint64_t chainEnd_ = 0;        // where the next entry goes
  uint64_t sequence_ = 0;        // the number of the last entry written
  std::vector<uint8_t> buffer_;  // the writer's, kept across commits
};

}  // namespace ff
