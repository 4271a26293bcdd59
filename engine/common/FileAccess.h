// The one door through which the engine touches files.
//
// Everything above this layer reads and writes through FileSystem and FileHandle, so that tests can
// swap in FaultFileSystem (FaultFileSystem.h) to fail a write, fill the disk or lose unflushed
// writes as a crash would. Failures raise EffException with the engine's operating-system texts
// ("INTERNAL: Error when ... [file, error, text]").
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/PathResolver.h"

namespace ff {

enum class OpenMode {
  kReadWrite,         // an existing file, for reading and writing
  kCreate,            // a new file (refused when it exists), for reading and writing
  kCreateOrTruncate,  // a new or emptied file, for reading and writing
  kReadOnly,          // an existing file, for reading only
};

class FileHandle {
 public:
  virtual ~FileHandle() = default;
  // Reads exactly size bytes at offset; a short read (past the end) raises the read error.
  virtual void ReadAt(uint64_t offset, void* buffer, size_t size) = 0;
  virtual void WriteAt(uint64_t offset, const void* buffer, size_t size) = 0;
  // Makes every write so far durable.
  virtual void Flush() = 0;
  virtual void Truncate(uint64_t size) = 0;
  virtual uint64_t Size() = 0;
  // Advisory lock held until the handle closes: exclusive for writers, shared for readers.
  // Returns false when another holder prevents it.
  virtual bool TryLock(bool exclusive) = 0;
  virtual const std::string& Path() const = 0;
  virtual bool ReadOnly() const = 0;
};

// An open folder. Names created, renamed or removed in it become durable only when it is flushed;
// its advisory lock keeps the processes that share the folder apart.
class FolderHandle {
 public:
  virtual ~FolderHandle() = default;
  virtual void Flush() = 0;
  // Held until the handle closes; false when another holder prevents it.
  virtual bool TryLock(bool exclusive) = 0;
  virtual const std::string& Path() const = 0;
};

class FileSystem {
 public:
  virtual ~FileSystem() = default;
  virtual std::unique_ptr<FileHandle> Open(const std::string& path, OpenMode mode) = 0;
  virtual bool Exists(const std::string& path) = 0;
  // True when the file's permissions forbid writing (the read-only attribute).
  virtual bool IsReadOnlyFile(const std::string& path) = 0;
  virtual void Rename(const std::string& from, const std::string& to) = 0;
  virtual void Delete(const std::string& path) = 0;
  // Names (not paths) of the entries in a folder.
  virtual std::vector<std::string> List(const std::string& folder) = 0;
  // Bytes free on the disk holding path.
  virtual uint64_t FreeSpace(const std::string& path) = 0;
  // Last modification time of a file in seconds since the epoch; 0 when absent.
  virtual int64_t ModificationStamp(const std::string& path) = 0;
  // The largest file this file system allows, in bytes.
  virtual uint64_t MaxFileSize(const std::string& path) = 0;
  virtual bool IsFolder(const std::string& path) = 0;
  virtual std::unique_ptr<FolderHandle> OpenFolder(const std::string& path) = 0;
};

// Names of a file system, for looking files up without regard to letter case
// (platform::ResolvePath and its kin).
platform::NameSource NamesOf(FileSystem& files);

// The folder part of a file's path ("." for a bare name).
std::string FolderOfPath(const std::string& path);

// Makes the names in the folder holding path durable (after a create, rename or removal that a
// later step relies on).
void FlushFolderOf(FileSystem& files, const std::string& path);

// Takes a folder's lock, waiting while another holder has it, at most timeoutMs; raises "The file
// is locked by another user" when the wait runs out.
std::unique_ptr<FolderHandle> LockFolder(FileSystem& files, const std::string& folder, bool exclusive,
                                         int timeoutMs = 10000);

// The real file system of the machine.
FileSystem& PosixFiles();

// Raises the engine's operating-system failure message for a file.
[[noreturn]] void RaiseFileError(int messageNumber, const std::string& path, int errorNumber);

}  // namespace ff
