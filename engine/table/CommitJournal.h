// The commit journal: what makes a commit atomic and durable although blocks are written in place.
//
// Invariants (for every folder holding table files):
//  1. Before the first block of a commit is written in place, a journal "<LSN as 8 hex digits>.FF$"
//     in the folder of the commit's first file holds every block image of the commit, followed
//     by a commit record with a checksum, and has been flushed.
//  2. The journal is removed only after every file of the commit was written and flushed.
//  3. A journal without its commit record or with a wrong checksum was never acted on: the files
//     still hold the state before that commit, and the journal is simply removed.
//  4. A complete journal is replayed (all its images written again, then flushed) before any
//     table of the folder is opened; replaying twice is harmless. A file whose header LSN is
//     above the journal's was committed to later, so the journal's images are stale for it.
// The table file format itself is unchanged: a folder without journals is a plain folder.
#pragma once

#include <cstdint>
#include <functional>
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

  // Writes and flushes the journal (invariant 1); returns its path. Raises on failure, leaving
  // no journal behind when it can.
  static std::string Write(FileSystem& files, uint32_t lsn, const std::vector<JournalBlock>& blocks);
  // The same, taking block i's image from imageOf(i), asked once each in order (the pointer
  // needs to last until the next call): a commit larger than memory streams through.
  static std::string Write(FileSystem& files, uint32_t lsn, const std::vector<JournalBlock>& blocks,
                           const std::function<const uint8_t*(size_t)>& imageOf);
  // Removes a journal after its commit reached the files (invariant 2); failure is harmless.
  static void Remove(FileSystem& files, const std::string& path);
  // Replays complete journals of a folder and removes incomplete ones (invariants 3 and 4).
  // Returns how many were replayed.
  static int Recover(FileSystem& files, const std::string& folder);
  // The bytes a journal for these blocks takes.
  static uint64_t SizeOf(const std::vector<JournalBlock>& blocks);
};

}  // namespace ff
