/*
 * Writes the bytes to a temporary file in the target's folder and puts them under the target's
 * name only by a rename at the end. The order matters: write, flush, close, rename, then flush the
 * folder. Apart from the close, each step runs only if those before it succeeded, and the first
 * failure's text is the one kept in error.
 */
#include "inventory/PictureFileCopy.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/FileDescriptor.h"

namespace inventory {

namespace {

// Reads errno, so it must be called before another system call can change it.
std::string Failure(const std::string& what, const std::string& path) {
  return what + " \"" + path + "\": " + std::strerror(errno);
}

// A write may take fewer bytes than asked, so the loop goes on with the rest: of 100 bytes with 60
// written, 40 are left. An interrupted write is simply repeated.
bool WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t written = ::write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    size -= static_cast<size_t>(written);
  }
  return true;
}

// Copies everything from one descriptor to the other.
bool CopyBytes(int from, int to, const std::string& source, const std::string& temporary, std::string& error) {
  std::vector<char> buffer(1 << 20);
  for (;;) {
    const ssize_t got = ::read(from, buffer.data(), buffer.size());
    if (got < 0) {
      if (errno == EINTR) continue;
      error = Failure("Cannot read", source);
      return false;
    }
    // Zero bytes read means the end of the file, so an empty source gives an empty copy.
    if (got == 0) return true;
    if (!WriteAll(to, buffer.data(), static_cast<size_t>(got))) {
      error = Failure("Cannot write", temporary);
      return false;
    }
  }
}

// "a/b.jpg" gives "a", "/b.jpg" gives "/", and a bare "b.jpg" gives ".".
std::string FolderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

bool PictureFileCopy::Copy(const std::string& source, const std::string& target, std::string& error) {
  platform::FileDescriptor from(::open(source.c_str(), O_RDONLY | O_CLOEXEC));
  if (from.Get() < 0) {
    error = Failure("Cannot open", source);
    return false;
  }
  struct stat info {};
  if (::fstat(from.Get(), &info) != 0) {
    error = Failure("Cannot read", source);
    return false;
  }
  if (!S_ISREG(info.st_mode)) {
    error = "Cannot read \"" + source + "\": it is not a file";
    return false;
  }
  // A hidden name in the same folder, so the rename stays on one file system.
  std::string temporary = FolderOf(target) + "/." + NameOf(target) + ".XXXXXX";
  // mkstemp puts the name it chose into the string, which the later rename and unlink rely on.
  platform::FileDescriptor to(::mkstemp(temporary.data()));
  if (to.Get() < 0) {
    error = Failure("Cannot create", temporary);
    return false;
  }
  ::fchmod(to.Get(), 0644);
  bool copied = CopyBytes(from.Get(), to.Get(), source, temporary, error);
  if (copied && ::fsync(to.Get()) != 0) {
    error = Failure("Cannot flush", temporary);
    copied = false;
  }
  // Closed even after a failed copy, but only a first failure sets the text.
  if (!to.Close() && copied) {
    error = Failure("Cannot close", temporary);
    copied = false;
  }
  if (copied && ::rename(temporary.c_str(), target.c_str()) != 0) {
    error = Failure("Cannot rename into", target);
    copied = false;
  }
  if (!copied) {
    ::unlink(temporary.c_str());
    return false;
  }
  // The rename itself is durable once the folder is.
  platform::FileDescriptor folder(::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder.Get() >= 0) ::fsync(folder.Get());
  return true;
}

}  // namespace inventory
