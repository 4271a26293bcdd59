// The first pass of a restore: the whole archive read and proven against its manifest before
// anything is written.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "backup/ArchiveFile.h"
#include "backup/ArchiveLayout.h"
#include "backup/Manifest.h"
#include "backup/Sha256.h"

namespace backup {

struct CheckedArchive {
  Manifest manifest;  // every file in it is in the archive with that size and sum, and nothing else
  uint64_t totalBytes = 0;
  bool hasTemplate = false;
  bool hasImagesFolder = false;
};

// Raises BackupError, naming the entry, at the first thing a restore must refuse: an unreadable
// or damaged archive, a path outside the backup's folders, a link, a device, a size beyond the
// bounds, a file missing from the manifest or a sum that does not match.
CheckedArchive CheckArchive(const std::string& file);

// The checks on one entry's header, shared by both passes: nullopt for the manifest, else where
// the file goes.
std::optional<EntryPlace> CheckEntryHeader(const ArchiveReader::Entry& entry);

// Reads the current entry's data to its end through sum, handing each piece to sink when given.
uint64_t ReadEntryData(ArchiveReader& reader, Sha256& sum,
                       const std::function<void(const char*, size_t)>& sink = nullptr);

}  // namespace backup
