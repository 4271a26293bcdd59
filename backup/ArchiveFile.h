// Thin owners of libarchive's reader and writer, raising BackupError with libarchive's own text.
//
// Backups are written as gzip-compressed POSIX (pax) tar archives; the reader accepts tar archives,
// compressed with gzip or not, and reports what each entry claims to be without trusting it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

struct archive;

namespace backup {

// Frees a reader or a writer, also when its constructor throws half-way.
struct ArchiveFree {
  bool reader;
  void operator()(archive* a) const;
};
using ArchivePtr = std::unique_ptr<archive, ArchiveFree>;

class ArchiveWriter {
 public:
  // Writes into an open file descriptor, which stays the caller's.
  explicit ArchiveWriter(int fd);
  ArchiveWriter(const ArchiveWriter&) = delete;
  ArchiveWriter& operator=(const ArchiveWriter&) = delete;

  void BeginFile(const std::string& path, uint64_t size);
  void Write(const void* data, size_t size);
  void EndFile();
  // Writes what is buffered and the archive's end; must be called for a complete archive.
  void Close();

 private:
  [[noreturn]] void Raise(const std::string& doing) const;
  ArchivePtr archive_;
  bool closed_ = false;
};

class ArchiveReader {
 public:
  enum class Kind { kFile, kFolder, kSymbolicLink, kHardLink, kOther };
  struct Entry {
    std::string path;
    bool hasPath = false;
    Kind kind = Kind::kOther;
    bool sizeKnown = false;
    int64_t size = 0;
  };

  explicit ArchiveReader(const std::string& file);
  ArchiveReader(const ArchiveReader&) = delete;
  ArchiveReader& operator=(const ArchiveReader&) = delete;

  // The next entry's header; false at the end of the archive.
  bool Next(Entry& entry);
  // Reads up to size bytes of the current entry's data; 0 at its end.
  size_t Read(void* buffer, size_t size);

 private:
  [[noreturn]] void Raise() const;
  ArchivePtr archive_;
  std::string file_;
};

}  // namespace backup
