// A work file for a build's sorted runs: an unnamed file in the temporary folder, so it goes away
// when closed and leaves nothing behind when the program dies.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace rb {

class RunFile {
 public:
  // Raises std::system_error when no work file can be made.
  RunFile();
  ~RunFile();
  RunFile(const RunFile&) = delete;
  RunFile& operator=(const RunFile&) = delete;

  // Bytes written so far, buffered ones included.
  uint64_t Size() const { return written_ + buffer_.size(); }
  void Append(const void* data, size_t length);
  // Reads bytes written earlier; raises std::system_error on a failed or short read.
  void ReadAt(uint64_t offset, void* data, size_t length);

 private:
  void Flush();

  int fd_ = -1;
  uint64_t written_ = 0;
  std::vector<uint8_t> buffer_;
};

}  // namespace rb
