#include "engine/common/FileAccess.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/common/EngineMessages.h"
#include "engine/common/Exceptions.h"

namespace ff {

void RaiseFileError(int messageNumber, const std::string& path, int errorNumber) {
  RaiseEngineError(messageNumber, {path, errorNumber, std::strerror(errorNumber)});
}

namespace {

class PosixFile final : public FileHandle {
 public:
  PosixFile(int fd, std::string path, bool readOnly) : fd_(fd), path_(std::move(path)), readOnly_(readOnly) {}
  ~PosixFile() override { ::close(fd_); }
  PosixFile(const PosixFile&) = delete;
  PosixFile& operator=(const PosixFile&) = delete;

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
    if (::fsync(fd_) != 0) RaiseFileError(msg::kFileFlushError, path_, errno);
  }

  void Truncate(uint64_t size) override {
    if (::ftruncate(fd_, static_cast<off_t>(size)) != 0) RaiseFileError(msg::kFileSetEofError, path_, errno);
  }

  uint64_t Size() override {
    struct stat st {};
    if (::fstat(fd_, &st) != 0) RaiseFileError(msg::kFileSizeError, path_, errno);
    return static_cast<uint64_t>(st.st_size);
  }

  bool TryLock(bool exclusive) override {
    // flock locks belong to the open file description, so a second open in this same process
    // conflicts too, just as another program's would.
    if (::flock(fd_, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) == 0) return true;
    if (errno == EWOULDBLOCK) return false;
    RaiseFileError(msg::kFileLockError, path_, errno);
  }

  const std::string& Path() const override { return path_; }
  bool ReadOnly() const override { return readOnly_; }

 private:
  int fd_;
  std::string path_;
  bool readOnly_;
};

class PosixFileSystem final : public FileSystem {
 public:
  std::unique_ptr<FileHandle> Open(const std::string& path, OpenMode mode) override {
    int flags = O_CLOEXEC;
    switch (mode) {
      case OpenMode::kReadWrite: flags |= O_RDWR; break;
      case OpenMode::kCreate: flags |= O_RDWR | O_CREAT | O_EXCL; break;
      case OpenMode::kCreateOrTruncate: flags |= O_RDWR | O_CREAT | O_TRUNC; break;
      case OpenMode::kReadOnly: flags |= O_RDONLY; break;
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
      auto slash = probe.find_last_of('/');
      probe = slash == std::string::npos ? "." : probe.substr(0, slash == 0 ? 1 : slash);
    }
    if (::statvfs(probe.c_str(), &st) != 0) return UINT64_MAX;
    return static_cast<uint64_t>(st.f_bavail) * st.f_frsize;
  }

  int64_t ModificationStamp(const std::string& path) override {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return 0;
    return static_cast<int64_t>(st.st_mtime);
  }

  uint64_t MaxFileSize(const std::string&) override { return UINT64_MAX; }
};

}  // namespace

FileSystem& PosixFiles() {
  static PosixFileSystem files;
  return files;
}

}  // namespace ff
