/*
 * Unpacks an archive into a locked work folder, then renames the finished folders into place.
 * ExtractInto fills a StagingFolder, FolderMoves::Run writes its plan there and makes the renames,
 * and FinishInterruptedRestores replays a plan found in a folder whose lock is free. The
 * StagingFolder must outlive its FolderMoves, because the plan lies inside it and undone moves may
 * go back into it before Remove deletes it.
 */
#include "backup/RestoreStaging.h"

#include <fcntl.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

#include "backup/ArchiveCheck.h"
#include "backup/BackupError.h"

namespace backup {

namespace {

void MakeFolder(const std::string& path) {
  if (::mkdir(path.c_str(), 0755) != 0) throw BackupError("cannot create " + path + ": " + SystemError());
}

// Refuses to replace an existing entry even if one appears between our check and the rename.
int RenameNoReplace(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  // Only a missing feature leads to the fallback; EEXIST and other errors are the answer itself.
  if (errno != EINVAL && errno != ENOSYS) return -1;
  // A file system without the flag: check, then rename.
  struct stat info;
  // lstat does not follow links, so a dangling link counts as an existing entry too.
  if (::lstat(to.c_str(), &info) == 0) {
    errno = EEXIST;
    return -1;
  }
  return ::rename(from.c_str(), to.c_str());
}

class WrittenFile {
 public:
  // O_EXCL makes an existing file or link an error, so nothing already there is overwritten.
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
    // write may take fewer bytes than asked: of 100 bytes with 60 taken, the next round sends the
    // last 40.
    while (size > 0) {
      ssize_t put = ::write(fd_, data, size);
      if (put < 0 && errno == EINTR) continue;
      if (put < 0) throw BackupError("cannot write " + path_ + ": " + SystemError());
      data += put;
      size -= size_t(put);
    }
  }
  void Finish() {
    // fd_ becomes -1 before the result of close is judged, so the destructor cannot close the same
    // number twice. When fsync fails, close is skipped here and left to the destructor.
    if (::fsync(fd_) != 0 || ::close(std::exchange(fd_, -1)) != 0)
      throw BackupError("cannot write " + path_ + ": " + SystemError());
  }

 private:
  std::string path_;
  int fd_;
};

constexpr const char* kStagingPrefix = ".quillery-restore-";

bool Exists(const std::string& path) {
  struct stat info;
  return ::lstat(path.c_str(), &info) == 0;
}

bool IsRealFolder(const std::string& path) {
  struct stat info;
  return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The plan: each move as "from" NUL "to" NUL, made durable before the first move.
void WritePlan(const std::string& path, const std::vector<FolderMove>& moves) {
  WrittenFile out(path);
  for (const auto& [from, to] : moves) {
    out.Write(from.c_str(), from.size() + 1);
    out.Write(to.c_str(), to.size() + 1);
  }
  out.Finish();
  ff::FlushFolderOf(ff::PosixFiles(), path);
}

// A missing plan reads as no moves, and a from without its to is dropped: three words give one
// move.
std::vector<FolderMove> ReadPlan(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> words;
  for (std::string word; std::getline(in, word, '\0');) words.push_back(word);
  std::vector<FolderMove> moves;
  for (size_t i = 0; i + 1 < words.size(); i += 2) moves.emplace_back(words[i], words[i + 1]);
  return moves;
}

// Makes the renames durable: each name lives in its folder's entries until that folder is flushed.
void FlushParents(const std::vector<FolderMove>& moves) {
  std::set<std::string> folders;
  for (const auto& [from, to] : moves) {
    folders.insert(ff::FolderOfPath(from));
    folders.insert(ff::FolderOfPath(to));
  }
  for (const std::string& folder : folders)
    if (IsRealFolder(folder)) ff::PosixFiles().OpenFolder(folder)->Flush();
}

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
  std::string pattern = database + "/" + kStagingPrefix + "XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr)
    throw BackupError("cannot create a work folder in " + database + ": " + SystemError());
  // mkdtemp has written the final name over the X's, so the pattern is now the real path.
  path_ = pattern;
  lock_ = ff::PosixFiles().OpenFolder(path_);
  lock_->TryLock(true);  // a folder made just now: nobody else can hold it yet
}

// The members are destroyed after this body, so the folder is deleted while lock_ is still held.
StagingFolder::~StagingFolder() { Remove(); }

bool StagingFolder::Remove() {
  if (removed_) return true;
  std::error_code error;
  std::filesystem::remove_all(path_, error);
  removed_ = !error;
  return removed_;
}

FolderMoves::~FolderMoves() {
  if (finished_) return;
  // Undone: the plan goes first, so that a later start does not make the moves again.
  ::unlink(plan_.c_str());
  // Last first, because a later move may have taken a name an earlier one freed: after A to B and
  // C to A, A must return to C before B can return to A.
  for (auto it = done_.rbegin(); it != done_.rend(); ++it) ::rename(it->second.c_str(), it->first.c_str());
}

void FolderMoves::Run(const std::vector<FolderMove>& moves) {
  WritePlan(plan_, moves);
  for (const auto& [from, to] : moves) {
    if (RenameNoReplace(from, to) != 0) throw BackupError("cannot move " + from + " to " + to + ": " + SystemError());
    // Noted only once the rename has succeeded, so the destructor undoes just the moves that were
    // made.
    done_.emplace_back(from, to);
  }
  FlushParents(moves);
  finished_ = true;
  ::unlink(plan_.c_str());
}

bool IsStagingFolderName(const std::string& name) { return name.rfind(kStagingPrefix, 0) == 0; }

int FinishInterruptedRestores(const std::string& database) {
  int finished = 0;
  std::error_code error;
  for (std::filesystem::directory_iterator it(database, error), end; !error && it != end; it.increment(error)) {
    const std::string folder = it->path().string();
    if (!IsStagingFolderName(it->path().filename().string()) || !IsRealFolder(folder)) continue;
    std::unique_ptr<ff::FolderHandle> lock;
    try {
      lock = ff::PosixFiles().OpenFolder(folder);
      if (!lock->TryLock(true)) continue;  // its restore is running
    } catch (const std::exception&) {
      continue;
    }
    std::vector<FolderMove> moves = ReadPlan(folder + "/" + FolderMoves::kPlanFile);
    // A move already made is skipped: with A to B done and C to A pending, A is absent, so only C
    // moves. A failure throws before the work folder is removed, which keeps the plan for another
    // start.
    for (const auto& [from, to] : moves)
      if (Exists(from) && !Exists(to) && RenameNoReplace(from, to) != 0)
        throw BackupError("cannot finish the restore in " + folder + ": cannot move " + from + " to " + to + ": " +
                          SystemError());
    FlushParents(moves);
    // A folder with no moves to read was left before its first rename; it is removed but not
    // counted.
    if (!moves.empty()) ++finished;
    std::filesystem::remove_all(folder, error);
    error.clear();
  }
  return finished;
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
    // A path the manifest lacks is refused, and so is one that comes twice, for which insert
    // reports false.
    if (it == expected.end() || !written.insert(entry.path).second) throw changed();
    WrittenFile out(staging / (FolderOf(place->part) + "/" + place->fileName));
    Sha256 sum;
    uint64_t size = ReadEntryData(reader, sum, [&](const char* data, size_t n) { out.Write(data, n); });
    out.Finish();
    if (size != it->second->size || sum.HexDigest() != it->second->sha256) throw changed();
  }
  // Each written path was found in expected, so equal counts mean no file is missing.
  if (written.size() != expected.size()) throw changed();
}

}  // namespace backup
