/*
 * Collects appended bytes in a memory buffer and writes them to the file a bufferful at a time,
 * while reads go straight to the file by offset. written_ counts what the file holds and the
 * buffer continues from there, so an offset taken from Size() stays good whether or not its bytes
 * are flushed. Reads and writes pass explicit offsets, so neither disturbs the other.
 */
#include "wordindex/RunFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

namespace rb {

namespace {

constexpr size_t kBufferSize = size_t{1} << 20;

[[noreturn]] void Fail(const char* what) {
  // Takes the reason from errno, so it must be called before another system call can change it.
  throw std::system_error(errno, std::generic_category(), std::string("The word index build's work file: ") + what);
}

int OpenUnnamed() {
  std::error_code ignored;
  std::string folder = std::filesystem::temp_directory_path(ignored).string();
  if (folder.empty()) folder = "/tmp";
#ifdef O_TMPFILE
  // A failure here is not an error yet: the named file below is tried next.
  const int fd = ::open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (fd >= 0) return fd;
#endif
  // File systems without unnamed files: a named one, removed at once.
  std::string pattern = folder + "/quillery-runs-XXXXXX";
  const int named = ::mkstemp(pattern.data());
  if (named < 0) Fail("cannot be created");
  ::unlink(pattern.c_str());
  return named;
}

}  // namespace

RunFile::RunFile() : fd_(OpenUnnamed()) { buffer_.reserve(kBufferSize); }

RunFile::~RunFile() {
  if (fd_ >= 0) ::close(fd_);
}

void RunFile::Append(const void* data, size_t length) {
  const auto* bytes = static_cast<const uint8_t*>(data);
  while (length > 0) {
    // Flushing only when more bytes are waiting keeps the buffer within its reserved size, so it
    // is not reallocated.
    if (buffer_.size() == kBufferSize) Flush();
    const size_t take = std::min(length, kBufferSize - buffer_.size());
    buffer_.insert(buffer_.end(), bytes, bytes + take);
    bytes += take;
    length -= take;
  }
}

void RunFile::Flush() {
  size_t done = 0;
  while (done < buffer_.size()) {
    const ssize_t wrote =
        ::pwrite(fd_, buffer_.data() + done, buffer_.size() - done, static_cast<off_t>(written_ + done));
    if (wrote < 0) {
      if (errno == EINTR) continue;
      Fail("cannot be written");
    }
    // A write may take fewer bytes than asked; the loop goes on with the rest.
    done += static_cast<size_t>(wrote);
  }
  // Advanced only once the whole buffer is written, so after a failure the offsets still describe
  // the same bytes.
  written_ += buffer_.size();
  buffer_.clear();
}

void RunFile::ReadAt(uint64_t offset, void* data, size_t length) {
  // The range reaches into bytes that are still buffered, so they must go to the file first.
  if (offset + length > written_) Flush();
  auto* bytes = static_cast<uint8_t*>(data);
  while (length > 0) {
    const ssize_t got = ::pread(fd_, bytes, length, static_cast<off_t>(offset));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      // End of file sets no errno, so one is supplied for the message.
      if (got == 0) errno = EIO;
      Fail("cannot be read");
    }
    bytes += got;
    offset += static_cast<uint64_t>(got);
    length -= static_cast<size_t>(got);
  }
}

}  // namespace rb
