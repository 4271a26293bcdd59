/*
 * Copies an inventory into an archive while other programs may be changing it, repeating the copy
 * until nothing moved underneath. BackupInventory opens one PartialArchive and runs an Attempt on
 * it up to maxAttempts times. Each Attempt lists, copies and hashes the files, writes the manifest
 * last and then lists again. Only a settled attempt leads to Keep, which renames the partial file
 * over the target; on every other way out its destructor deletes it.
 */
#include "backup/InventoryBackup.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <thread>
#include <utility>
#include <vector>

#include "backup/ArchiveFile.h"
#include "backup/ArchiveLayout.h"
#include "backup/BackupError.h"
#include "backup/InventorySource.h"
#include "backup/Manifest.h"
#include "backup/Sha256.h"
#include "inventory/TableFileLocks.h"
#include "platform/FileDescriptor.h"
#include "platform/PathResolver.h"

namespace backup {

namespace {

// Thrown inside an attempt when a file changed under the copy; the attempt is then repeated.
struct Unsettled {};

// The archive while it is written, beside the file it will become; removed unless kept.
class PartialArchive {
 public:
  // Created in the target's own folder because rename cannot cross file systems. mkstemp writes
  // the unique ending into path_ itself, so path_ then holds the real name.
  explicit PartialArchive(const std::string& target) : target_(target), path_(target + ".partial-XXXXXX") {
    fd_ = ::mkstemp(path_.data());
    if (fd_ < 0) throw BackupError("cannot write " + target + ": " + SystemError());
  }
  ~PartialArchive() {
    if (fd_ >= 0) ::close(fd_);
    if (!kept_) ::unlink(path_.c_str());
  }
  PartialArchive(const PartialArchive&) = delete;
  PartialArchive& operator=(const PartialArchive&) = delete;

  int Fd() const { return fd_; }

  // Attempts share one descriptor. Truncating alone would leave the write position where the last
  // attempt stopped, and the next archive would begin after a gap of zeros.
  void Rewind() {
    if (::ftruncate(fd_, 0) != 0 || ::lseek(fd_, 0, SEEK_SET) != 0)
      throw BackupError("cannot write " + target_ + ": " + SystemError());
  }

  void Keep() {
    // Flushed before the rename, so that the target name does not come to stand for data that has
    // not reached the disk.
    if (::fsync(fd_) != 0) throw BackupError("cannot write " + target_ + ": " + SystemError());
    ::close(std::exchange(fd_, -1));
    if (::rename(path_.c_str(), target_.c_str()) != 0)
      throw BackupError("cannot write " + target_ + ": " + SystemError());
    // Set only after the rename succeeded; a throw before this leaves the destructor to delete the
    // partial file.
    kept_ = true;
  }

 private:
  std::string target_;
  std::string path_;
  int fd_ = -1;
  bool kept_ = false;
};

// Throws Unsettled when the file no longer matches its listing, which costs only this attempt, and
// BackupError when reading or writing fails, which ends the backup.
void CopyInto(ArchiveWriter& archive, const SourceFile& file, Sha256& sum) {
  platform::FileDescriptor fd(::open(file.diskPath.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
  if (fd.Get() < 0) {
    if (errno == ENOENT) throw Unsettled{};
    throw BackupError("cannot read " + file.diskPath + ": " + SystemError());
  }
  struct stat info;
  // Checked on the open descriptor, so it describes the very file being read. A different inode
  // means another file was put under the same name after the listing.
  if (::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode) || uint64_t(info.st_size) != file.size ||
      uint64_t(info.st_ino) != file.inode)
    throw Unsettled{};
  archive.BeginFile(file.archivePath, file.size);
  std::vector<char> buffer(256 * 1024);
  // Reads exactly the listed size, as the tar header already promises it. Bytes added meanwhile
  // are left out here, and the second listing shows the new size.
  for (uint64_t left = file.size; left > 0;) {
    ssize_t got = ::read(fd.Get(), buffer.data(), size_t(std::min<uint64_t>(left, buffer.size())));
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw BackupError("cannot read " + file.diskPath + ": " + SystemError());
    if (got == 0) throw Unsettled{};  // shrunk since it was listed
    archive.Write(buffer.data(), size_t(got));
    sum.Update(buffer.data(), size_t(got));
    left -= uint64_t(got);
  }
  archive.EndFile();
}

// The slash added to root keeps "/d/Stock2/a.gz" from counting as inside "/d/Stock". An empty
// folder means there is no template; without the early return its root would be "/", which matches
// every absolute path.
bool Inside(const std::string& path, const std::string& folder) {
  if (folder.empty()) return false;
  std::error_code error;
  // The archive usually does not exist yet, so the weak form is needed: it resolves the part of
  // the path that exists.
  auto file = std::filesystem::weakly_canonical(path, error).string();
  auto root = std::filesystem::weakly_canonical(folder, error).string() + "/";
  return file.compare(0, root.size(), root) == 0;
}

// One try at the copy. It is built anew for each round, so journals_ and locked_ describe that
// round alone.
class Attempt {
 public:
  Attempt(const InventorySource& source, PartialArchive& partial, const BackupOptions& options)
      : source_(source), partial_(partial), options_(options) {}

  // True when the archive holds a settled copy; journals_ tells what stood in the way when not.
  bool Run(BackupReport& report) {
    // Lives until Run returns, so the locks it got cover both listings and the copy between them.
    inventory::TableFileLocks locks(source_.TableFiles(), inventory::TableFileLocks::Mode::kShared);
    // Listing before looking for journals, and looking again before listing afresh: a commit that
    // wrote anywhere during the copy then shows in one of the two.
    std::vector<std::string> skipped;
    std::vector<SourceFile> before = source_.ListFiles(&skipped);
    journals_ = source_.Journals();
    locked_ = locks.AllHeld();
    if (!journals_.empty()) return false;
    partial_.Rewind();
    Manifest manifest;
    // Taken from the folder found on disk, so the manifest carries its spelling and not the one
    // the user typed.
    manifest.name = platform::BaseName(source_.InventoryFolder());
    if (source_.HasImagesFolder()) manifest.folders.push_back(kImagesFolderEntry);
    try {
      ArchiveWriter archive(partial_.Fd());
      for (const SourceFile& file : before) {
        Sha256 sum;
        CopyInto(archive, file, sum);
        manifest.files.push_back({file.archivePath, file.size, sum.HexDigest()});
        if (options_.afterFile) options_.afterFile(file.archivePath);
      }
      // The manifest goes in last because the sums are known only once each file has been copied.
      std::string text = manifest.Format();
      archive.BeginFile(kManifestEntry, text.size());
      archive.Write(text.data(), text.size());
      archive.EndFile();
      archive.Close();
    } catch (const Unsettled&) {
      return false;
    }
    journals_ = source_.Journals();
    // This listing collects no skipped entries, so a change among those does not cause another
    // attempt.
    if (!journals_.empty() || source_.ListFiles() != before) return false;
    report.name = manifest.name;
    report.files = before.size();
    report.bytes = 0;
    for (const SourceFile& file : before) report.bytes += file.size;
    report.withTemplate = !source_.TemplateFolder().empty();
    report.tablesLocked = locked_;
    report.skipped = std::move(skipped);
    return true;
  }

  const std::vector<std::string>& Journals() const { return journals_; }
  bool Locked() const { return locked_; }

 private:
  const InventorySource& source_;
  PartialArchive& partial_;
  const BackupOptions& options_;
  std::vector<std::string> journals_;
  bool locked_ = false;
};

}  // namespace

// With the default options an inventory that never settles is tried 25 times with 24 pauses of 200
// ms, so about 4.8 seconds of waiting plus the copying.
BackupReport BackupInventory(const std::string& dataRoot, const std::string& name, const std::string& file,
                             const BackupOptions& options) {
  InventorySource source(dataRoot, name);
  if (std::filesystem::is_directory(file)) throw BackupError(file + " is a folder; name the archive file to write");
  if (Inside(file, source.InventoryFolder()) || Inside(file, source.TemplateFolder()))
    throw BackupError("the archive cannot be written inside the inventory it holds");
  PartialArchive partial(file);
  BackupReport report;
  for (int attempt = 1; attempt <= options.maxAttempts; ++attempt) {
    Attempt run(source, partial, options);
    if (run.Run(report)) {
      report.attempts = attempt;
      partial.Keep();
      return report;
    }
    // With every table under our lock no commit can be running: the journal was left by one cut
    // short, and only the engine's next opening of the folder finishes it.
    bool stale = run.Locked() && !run.Journals().empty();
    // A stale journal ends the loop at once, since waiting cannot remove it. On the last attempt a
    // journal gets its own message, and without one the loop falls through to the general one
    // below.
    if (stale || attempt == options.maxAttempts) {
      if (!run.Journals().empty())
        throw BackupError("the inventory \"" + name + "\" has an unfinished commit (" + run.Journals().front() +
                          "); open it in the program once so that it is finished, then back up again");
      break;
    }
    std::this_thread::sleep_for(options.pause);
  }
  throw BackupError("the inventory \"" + name +
                    "\" kept changing while it was copied; back up again when the program is idle");
}

}  // namespace backup
