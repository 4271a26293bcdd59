// Checks arbitrary bytes as a backup archive, as a restore does before it writes anything: every
// input is accepted or refused with a message, never a crash or a runaway read.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "backup/ArchiveCheck.h"
#include "backup/BackupError.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = "/tmp/quillery-fuzz-archive-" + std::to_string(::getpid()) + ".tar.gz";
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), size);
  try {
    backup::CheckArchive(path);
  } catch (const backup::BackupError&) {
  }
  ::unlink(path.c_str());
  return 0;
}
