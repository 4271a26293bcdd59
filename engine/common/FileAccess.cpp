/*
 * Implements the file layer over POSIX calls and adds the waiting that locks need. A file or
 * folder object owns one descriptor, uses it for all its work and closes it when destroyed, which
 * also releases its lock. Failed calls mostly become engine errors carrying the path and errno,
 * while the probing calls answer with a plain value instead. LockFolder and WaitForFileLock both
 * poll a non-blocking TryLock with growing pauses. The process-wide sharedReader flag changes what
 * locking and the read-only test answer, and a lock refusal's text is kept per thread.
 */
#include "engine/common/FileAccess.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <functional>
#include <thread>
#include <utility>

#include "engine/common/EngineMessages.h"
#include "engine/common/Exceptions.h"
#include "engine/common/FileLockWait.h"
#include "engine/common/LockHolder.h"
#include "engine/common/SharedReadFiles.h"

namespace ff {

// The error number arrives by value, so callers read errno right after the failed call, before
// another call can overwrite it.
void RaiseFileError(int messageNumber, const std::string& path, int errorNumber) {
  RaiseEngineError(messageNumber, {path, errorNumber, std::strerror(errorNumber)});
}

namespace {

// Set once a process has become a reader that never writes (SharedReadFiles.h).
bool sharedReader = false;

// Copying is deleted because two objects with one descriptor would both close it, and the first
// close would drop the other's lock.
class PosixFile final : public FileHandle {
 public:
  PosixFile(int fd, std::string path, bool readOnly) : fd_(fd), path_(std::move(path)), readOnly_(readOnly) {}
  ~PosixFile() override { ::close(fd_); }
  PosixFile(const PosixFile&) = delete;
  PosixFile& operator=(const PosixFile&) = delete;

  // Loops because pread may return fewer bytes than asked: for 4096 bytes, a first read of 1000
  // leaves 3096 to fetch at offset + 1000. A size of 0 makes no system call. On failure the buffer
  // may already be partly filled.
  void ReadAt(uint64_t offset, void* buffer, size_t size) override {
    auto* out = static_cast<char*>(buffer);
    while (size > 0) {
      ssize_t n = ::pread(fd_, out, size, static_cast<off_t>(offset));
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) RaiseFileError(msg::kFileReadError, path_, errno);
      if (n == 0) RaiseFileError(msg::kFileReadError, path_, EIO);  // past the end
      out += n;
      offset += static_cast<uint64_t>(n);
      size -= static_cast<size_t>(n);
    }
  }

  // Continues after a partial write as ReadAt does, so an error can leave the first part of the
  // range written. A write that moves no bytes sets no errno and is reported as a full disk.
  void WriteAt(uint64_t offset, const void* buffer, size_t size) override {
    const auto* in = static_cast<const char*>(buffer);
    while (size > 0) {
      ssize_t n = ::pwrite(fd_, in, size, static_cast<off_t>(offset));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) RaiseFileError(msg::kFileWriteError, path_, n < 0 ? errno : ENOSPC);
      in += n;
      offset += static_cast<uint64_t>(n);
      size -= static_cast<size_t>(n);
    }
  }

  void Flush() override {
    // The data and the size are what a reader needs back; the modification time may lag.
    if (::fdatasync(fd_) != 0) RaiseFileError(msg::kFileFlushError, path_, errno);
  }

  // A size above the present one extends the file with zero bytes.
  void Truncate(uint64_t size) override {
    if (::ftruncate(fd_, static_cast<off_t>(size)) != 0) RaiseFileError(msg::kFileSetEofError, path_, errno);
  }

  // Asks the descriptor, not the path, so the answer stays right after the file is renamed.
  uint64_t Size() override {
    struct stat st {};
    if (::fstat(fd_, &st) != 0) RaiseFileError(msg::kFileSizeError, path_, errno);
    return static_cast<uint64_t>(st.st_size);
  }

  // LOCK_NB makes a conflict return at once, leaving the waiting to PollLock. On a conflict, true
  // comes back without a lock only if the process is a shared reader, the request is shared and
  // the handle was opened read-only.
  bool TryLock(bool exclusive) override {
    // flock locks belong to the open file description, so a second open in this same process
    // conflicts too, just as another program's would.
    if (::flock(fd_, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) == 0) return true;
    // A shared reader reads on while a writer holds the file; it checks its reads settled.
    if (errno == EWOULDBLOCK) return sharedReader && !exclusive && readOnly_;
    RaiseFileError(msg::kFileLockError, path_, errno);
  }

  const std::string& Path() const override { return path_; }
  bool ReadOnly() const override { return readOnly_; }

 private:
  int fd_;
  std::string path_;
  bool readOnly_;
};

class PosixFolder final : public FolderHandle {
 public:
  PosixFolder(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
  ~PosixFolder() override { ::close(fd_); }
  PosixFolder(const PosixFolder&) = delete;
  PosixFolder& operator=(const PosixFolder&) = delete;

  void Flush() override {
    if (::fsync(fd_) != 0) RaiseFileError(msg::kFileFlushError, path_, errno);
  }

  bool TryLock(bool exclusive) override {
    if (::flock(fd_, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) == 0) return true;
    if (errno == EWOULDBLOCK) return false;
    RaiseFileError(msg::kFileLockError, path_, errno);
  }

  const std::string& Path() const override { return path_; }

 private:
  int fd_;
  std::string path_;
};

class PosixFileSystem final : public FileSystem {
 public:
  std::unique_ptr<FileHandle> Open(const std::string& path, OpenMode mode) override {
    // Close-on-exec keeps a started program from inheriting the descriptor, which would hold the
    // flock lock even after this process closed its own.
    int flags = O_CLOEXEC;
    switch (mode) {
      case OpenMode::kReadWrite:
        flags |= O_RDWR;
        break;
      case OpenMode::kCreate:
        // O_EXCL joins the existence test and the creation in one step, so of two processes
        // creating the same name only one succeeds.
        flags |= O_RDWR | O_CREAT | O_EXCL;
        break;
      case OpenMode::kCreateOrTruncate:
        flags |= O_RDWR | O_CREAT | O_TRUNC;
        break;
      case OpenMode::kReadOnly:
        flags |= O_RDONLY;
        break;
    }
    int fd = ::open(path.c_str(), flags, 0644);
    if (fd < 0) RaiseFileError(msg::kFileOpenError, path, errno);
    return std::make_unique<PosixFile>(fd, path, mode == OpenMode::kReadOnly);
  }

  bool Exists(const std::string& path) override {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
  }

  bool IsReadOnlyFile(const std::string& path) override {
    // In a shared reader every path counts as read-only, even one that does not exist; otherwise
    // an absent file gives false.
    if (sharedReader) return true;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    // No write permission bits is the read-only attribute, even for a user who could override it.
    return (st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0 || ::access(path.c_str(), W_OK) != 0;
  }

  void Rename(const std::string& from, const std::string& to) override {
    if (::rename(from.c_str(), to.c_str()) != 0) RaiseFileError(msg::kFileRenameError, from, errno);
  }

  void Delete(const std::string& path) override {
    if (::unlink(path.c_str()) != 0) RaiseFileError(msg::kFileDeleteError, path, errno);
  }

  std::vector<std::string> List(const std::string& folder) override {
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) RaiseFileError(msg::kFileOpenError, folder, errno);
    while (dirent* entry = ::readdir(dir)) {
      std::string name = entry->d_name;
      if (name != "." && name != "..") names.push_back(std::move(name));
    }
    ::closedir(dir);
    return names;
  }

  uint64_t FreeSpace(const std::string& path) override {
    struct statvfs st {};
    std::string probe = path;
    // The file may not exist yet; its folder tells the same disk.
    if (!Exists(probe)) {
      // "/data/a" probes "/data", "/a" probes "/", and a bare "a" probes the current folder.
      auto slash = probe.find_last_of('/');
      probe = slash == std::string::npos ? "." : probe.substr(0, slash == 0 ? 1 : slash);
    }
    // When the disk cannot be asked, space counts as unlimited, so this failure does not look like
    // a full disk.
    if (::statvfs(probe.c_str(), &st) != 0) return UINT64_MAX;
    // f_bavail counts blocks open to ordinary users, in units of f_frsize; widening first keeps
    // the product in 64 bits.
    return static_cast<uint64_t>(st.f_bavail) * st.f_frsize;
  }

  int64_t ModificationStamp(const std::string& path) override {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return 0;
    return static_cast<int64_t>(st.st_mtime);
  }

  uint64_t MaxFileSize(const std::string&) override { return UINT64_MAX; }

  bool IsFolder(const std::string& path) override {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
  }

  std::unique_ptr<FolderHandle> OpenFolder(const std::string& path) override {
    // O_DIRECTORY refuses a plain file, and a read-only descriptor is enough for both fsync and
    // flock.
    int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) RaiseFileError(msg::kFileOpenError, path, errno);
    return std::make_unique<PosixFolder>(fd, path);
  }
};

}  // namespace

// Both functions hold a reference to files, so it must outlive the returned source. A folder that
// cannot be listed looks empty, turning the failure into a name not found.
platform::NameSource NamesOf(FileSystem& files) {
  return {[&files](const std::string& path) { return files.Exists(path); },
          [&files](const std::string& folder) {
            try {
              return files.List(folder);
            } catch (const std::exception&) {
              return std::vector<std::string>();
            }
          }};
}

std::string FolderOfPath(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// The folder handle is a temporary and closes at the end of the statement, also when Flush raises.
void FlushFolderOf(FileSystem& files, const std::string& path) { files.OpenFolder(FolderOfPath(path))->Flush(); }

namespace {

// Polls tryLock until it succeeds or timeoutMs has passed. Holders keep a lock for a short step
// (recovering journals, one command's work), so polling finds it free soon; the bound keeps a
// stuck process from freezing every other.
bool PollLock(const std::function<bool()>& tryLock, int timeoutMs) {
  // The steady clock keeps the deadline unaffected by changes to the system time.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  auto pause = std::chrono::microseconds(100);
  while (!tryLock()) {
    // Checked only after a failed attempt, so a timeout of 0 still tries once.
    if (std::chrono::steady_clock::now() >= deadline) return false;
    std::this_thread::sleep_for(pause);
    // Pauses run 100, 200, 400 microseconds and so on up to 6400, then stay at 10 ms, so a short
    // hold is noticed quickly and a long one costs little.
    pause = std::min<std::chrono::microseconds>(pause * 2, std::chrono::milliseconds(10));
  }
  return true;
}

}  // namespace

// The caller must keep the returned handle for as long as it needs the lock; dropping it unlocks
// the folder.
std::unique_ptr<FolderHandle> LockFolder(FileSystem& files, const std::string& folder, bool exclusive, int timeoutMs) {
  auto handle = files.OpenFolder(folder);
  if (!PollLock([&] { return handle->TryLock(exclusive); }, timeoutMs))
    RaiseEngineError(msg::kFileLockedByOther, {folder});
  return handle;
}

// Nothing here clears the flag, so the change lasts for the life of the process.
void BecomeSharedReader() { sharedReader = true; }

namespace {

thread_local std::string lockRefusal;

}  // namespace

void NoteLockRefusal(const std::string& engineText) { lockRefusal = engineText; }

// The exchange empties the slot, so a text is handed out once and cannot attach itself to a later
// refusal.
std::string TakeLockRefusal() { return std::exchange(lockRefusal, {}); }

int& FileLockWaitMs() {
  static int wait = 10000;
  return wait;
}

void WaitForFileLock(FileHandle& handle, bool exclusive) {
  if (PollLock([&] { return handle.TryLock(exclusive); }, FileLockWaitMs())) return;
  // Looked up only after the wait has failed; the holder may have let go by then, and the message
  // then leaves that part out.
  const std::string holder = LockHolderOf(handle.Path());
  char waited[32];
  // %g drops needless zeros: 10000 ms reads "waited 10 s" and 250 ms reads "waited 0.25 s".
  std::snprintf(waited, sizeof waited, ", waited %g s", FileLockWaitMs() / 1000.0);
  RaiseEngineError(msg::kFileLockedByOther, {handle.Path() + (holder.empty() ? "" : ", held by " + holder) + waited});
}

FileSystem& PosixFiles() {
  static PosixFileSystem files;
  return files;
}

}  // namespace ff
