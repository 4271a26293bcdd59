#include "backup/RestoreStaging.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>

#include "backup/ArchiveCheck.h"
#include "backup/BackupError.h"

namespace backup {

namespace {

std::string SystemError() { return std::strerror(errno); }

void MakeFolder(const std::string& path) {
  if (::mkdir(path.c_str(), 0755) != 0) throw BackupError("cannot create " + path + ": " + SystemError());
}

// Refuses to replace an existing entry even if one appears between our check and the rename.
int RenameNoReplace(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return -1;
  // A file system without the flag: check, then rename.
  struct stat info;
  if (::lstat(to.c_str(), &info) == 0) {
    errno = EEXIST;
    return -1;
  }
  return ::rename(from.c_str(), to.c_str());
}

class WrittenFile {
 public:
  explicit WrittenFile(const std::string& path)
      : path_(path), fd_(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644)) {
    if (fd_ < 0) throw BackupError("cannot create " + path + ": " + SystemError());
  }
  ~WrittenFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  WrittenFile(const WrittenFile&) = delete;
  WrittenFile& operator=(const WrittenFile&) = delete;

  void Write(const char* data, size_t size) {
    while (size > 0) {
      ssize_t put = ::write(fd_, data, size);
      if (put < 0 && errno == EINTR) continue;
      if (put < 0) throw BackupError("cannot write " + path_ + ": " + SystemError());
      data += put;
      size -= size_t(put);
    }
  }
  void Finish() {
    if (::fsync(fd_) != 0 || ::close(std::exchange(fd_, -1)) != 0)
      throw BackupError("cannot write " + path_ + ": " + SystemError());
  }

 private:
  std::string path_;
  int fd_;
};

std::string FolderOf(Part part) {
  switch (part) {
    case Part::kImages:
      return "inventory/Images";
    case Part::kTemplate:
      return "template";
    case Part::kInventory:
      break;
  }
  return "inventory";
}

}  // namespace

StagingFolder::StagingFolder(const std::string& database) {
  std::string pattern = database + "/.quillery-restore-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr)
    throw BackupError("cannot create a work folder in " + database + ": " + SystemError());
  path_ = pattern;
}

StagingFolder::~StagingFolder() { Remove(); }

bool StagingFolder::Remove() {
  if (removed_) return true;
  std::error_code error;
  std::filesystem::remove_all(path_, error);
  removed_ = !error;
  return removed_;
}

FolderMoves::~FolderMoves() {
  for (auto it = done_.rbegin(); it != done_.rend(); ++it) ::rename(it->second.c_str(), it->first.c_str());
}

void FolderMoves::Move(const std::string& from, const std::string& to) {
  if (RenameNoReplace(from, to) != 0) throw BackupError("cannot move " + from + " to " + to + ": " + SystemError());
  done_.emplace_back(from, to);
}

void ExtractInto(const std::string& archiveFile, const Manifest& manifest, bool withTemplate, bool withImages,
                 const StagingFolder& staging) {
  MakeFolder(staging / "inventory");
  if (withImages) MakeFolder(staging / "inventory/Images");
  if (withTemplate) MakeFolder(staging / "template");
  std::map<std::string, const ManifestFile*> expected;
  for (const ManifestFile& file : manifest.files) expected[file.path] = &file;
  std::set<std::string> written;
  auto changed = [&] { return BackupError("the archive " + archiveFile + " changed while it was restored"); };

  ArchiveReader reader(archiveFile);
  ArchiveReader::Entry entry;
  while (reader.Next(entry)) {
    auto place = CheckEntryHeader(entry);
    if (!place) continue;
    auto it = expected.find(entry.path);
    if (it == expected.end() || !written.insert(entry.path).second) throw changed();
    WrittenFile out(staging / (FolderOf(place->part) + "/" + place->fileName));
    Sha256 sum;
    uint64_t size = ReadEntryData(reader, sum, [&](const char* data, size_t n) { out.Write(data, n); });
    out.Finish();
    if (size != it->second->size || sum.HexDigest() != it->second->sha256) throw changed();
  }
  if (written.size() != expected.size()) throw changed();
}

}  // namespace backup
