/*
 * Puts libarchive's C calls behind a writer and a reader that turn failures into BackupError. A
 * writer takes BeginFile, then Write as often as needed, then EndFile for each file, and one Close
 * at the end. A reader alternates Next with Read, which works on the entry where Next stopped.
 * Both keep their handle in an ArchivePtr, and the error text is read from that handle.
 */
#include "backup/ArchiveFile.h"

#include <archive.h>
#include <archive_entry.h>

#include <ctime>

#include "backup/BackupError.h"

namespace backup {

namespace {

// libarchive returns null when it has recorded no message, and a std::string cannot be built from
// null.
std::string ErrorText(archive* a) {
  const char* text = archive_error_string(a);
  return text ? text : "unknown error";
}

struct EntryDeleter {
  void operator()(archive_entry* e) const { archive_entry_free(e); }
};

}  // namespace

void ArchiveFree::operator()(archive* a) const {
  if (reader)
    archive_read_free(a);
  else
    archive_write_free(a);
}

// The handle is a finished member before the body runs, so a throw from here still frees it.
ArchiveWriter::ArchiveWriter(int fd) : archive_(archive_write_new(), ArchiveFree{false}) {
  archive* a = archive_.get();
  if (!a) throw BackupError("cannot start an archive: out of memory");
  if (archive_write_set_format_pax_restricted(a) != ARCHIVE_OK || archive_write_add_filter_gzip(a) != ARCHIVE_OK ||
      archive_write_open_fd(a, fd) != ARCHIVE_OK)
    Raise("cannot start the archive");
}

// A tar header comes before its data, so the exact size must be known before the first Write.
void ArchiveWriter::BeginFile(const std::string& path, uint64_t size) {
  std::unique_ptr<archive_entry, EntryDeleter> entry(archive_entry_new());
  archive_entry_set_pathname(entry.get(), path.c_str());
  archive_entry_set_filetype(entry.get(), AE_IFREG);
  archive_entry_set_perm(entry.get(), 0644);
  archive_entry_set_size(entry.get(), int64_t(size));
  archive_entry_set_mtime(entry.get(), std::time(nullptr), 0);
  if (archive_write_header(archive_.get(), entry.get()) != ARCHIVE_OK) Raise("cannot add " + path + " to the archive");
}

// A short count is a failure as well: the entry would no longer hold the size its header promises.
void ArchiveWriter::Write(const void* data, size_t size) {
  if (size > 0 && archive_write_data(archive_.get(), data, size) != la_ssize_t(size)) Raise("cannot write the archive");
}

void ArchiveWriter::EndFile() {
  if (archive_write_finish_entry(archive_.get()) != ARCHIVE_OK) Raise("cannot write the archive");
}

void ArchiveWriter::Close() {
  if (closed_) return;
  // Set before the call, so a second Close after a failed one returns quietly instead of finishing
  // the archive twice.
  closed_ = true;
  if (archive_write_close(archive_.get()) != ARCHIVE_OK) Raise("cannot finish the archive");
}

void ArchiveWriter::Raise(const std::string& doing) const {
  throw BackupError(doing + ": " + ErrorText(archive_.get()));
}

ArchiveReader::ArchiveReader(const std::string& file) : archive_(archive_read_new(), ArchiveFree{true}), file_(file) {
  archive* a = archive_.get();
  if (!a) throw BackupError("cannot read an archive: out of memory");
  archive_read_support_filter_gzip(a);
  archive_read_support_filter_none(a);
  archive_read_support_format_tar(a);
  if (archive_read_open_filename(a, file.c_str(), 64 * 1024) != ARCHIVE_OK)
    throw BackupError("cannot read the archive " + file + ": " + ErrorText(a));
}

bool ArchiveReader::Next(Entry& entry) {
  archive_entry* header = nullptr;
  int result = archive_read_next_header(archive_.get(), &header);
  if (result == ARCHIVE_EOF) return false;
  // A warning means libarchive had to guess at something in the header: not an archive we wrote.
  if (result != ARCHIVE_OK) Raise();
  // hasPath keeps an entry without a readable path apart from one whose path is empty.
  const char* path = archive_entry_pathname(header);
  entry.hasPath = path != nullptr;
  entry.path = path ? path : "";
  // Links are tested before the file type, because a tar hard link can carry the type of a regular
  // file and would pass for one.
  if (archive_entry_hardlink(header) != nullptr)
    entry.kind = Kind::kHardLink;
  else if (archive_entry_symlink(header) != nullptr)
    entry.kind = Kind::kSymbolicLink;
  else
    switch (archive_entry_filetype(header)) {
      case AE_IFREG:
        entry.kind = Kind::kFile;
        break;
      case AE_IFDIR:
        entry.kind = Kind::kFolder;
        break;
      case AE_IFLNK:
        entry.kind = Kind::kSymbolicLink;
        break;
      default:
        entry.kind = Kind::kOther;
        break;
    }
  entry.sizeKnown = archive_entry_size_is_set(header) != 0;
  entry.size = archive_entry_size(header);
  return true;
}

// May return less than size before the end, so callers loop until it returns 0.
size_t ArchiveReader::Read(void* buffer, size_t size) {
  la_ssize_t got = archive_read_data(archive_.get(), buffer, size);
  if (got < 0) Raise();
  return size_t(got);
}

void ArchiveReader::Raise() const {
  throw BackupError("the archive " + file_ + " is damaged: " + ErrorText(archive_.get()));
}

}  // namespace backup
