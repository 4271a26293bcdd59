// An open file descriptor that is closed when it goes out of scope, for the few places that work
// on files below the engine's file system (picture copies, archives).
#pragma once

#include <unistd.h>

#include <utility>

namespace platform {

class FileDescriptor {
 public:
  explicit FileDescriptor(int fd) : fd_(fd) {}
  ~FileDescriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;
  int Get() const { return fd_; }
  int Release() { return std::exchange(fd_, -1); }
  // Closes now, so a failing close (a write the disk refused late) is seen.
  bool Close() { return ::close(Release()) == 0; }

 private:
  int fd_;
};

}  // namespace platform
