// "FFSTRAN.CFG": the next log sequence number of a database folder and the time of its last LSN
// rollover, 12 bytes (LSN as 32 bits, then the class library's date-time as an IEEE double).
//
// The file is trusted only when no table file of the folder ("*.FF2") was modified more than
// 1000 units of the packed date-time after it (the file system's 16-bit date over 16-bit time
// count, two-second steps); otherwise, or when it is missing or unreadable, the next LSN is one
// above the highest header LSN among the tables and the rollover time is 0. It is created when
// missing, kept open and locked while the folder is in use, and written back when released. A
// second engine on a folder finds it locked: it reads the counters but never writes them back
// (the commit path keeps every table's LSNs rising whoever hands them out).
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/common/FileAccess.h"

namespace ff {

struct TransactionCounters {
  uint32_t nextLsn = 1;
  double rolloverTime = 0;  // 0 when the LSN was recomputed from the tables
};

class TransactionConfigFile {
 public:
  static constexpr const char* kFileName = "FFSTRAN.CFG";
  static constexpr int kSize = 12;

  TransactionConfigFile(FileSystem& files, std::string folder);
  ~TransactionConfigFile();
  TransactionConfigFile(const TransactionConfigFile&) = delete;
  TransactionConfigFile& operator=(const TransactionConfigFile&) = delete;

  // tmReadConfig: reads (or recomputes) the counters and keeps the file open.
  TransactionCounters Open();
  // tmWriteConfig: writes the counters at offset 0, flushes and closes the file.
  void Close(const TransactionCounters& counters);
  bool IsOpen() const { return handle_ != nullptr; }
  // Whether this engine keeps the file (no other engine had it open first).
  bool IsOwner() const { return owner_; }

  // tmValidConfigFile.
  bool IsValid();
  // tmGetLSNFromTables: one above the highest header LSN of the folder's table files (1 when none).
  uint32_t LsnFromTables();

  // A time in seconds since 1970 as the file system's packed date and time (local time).
  static uint32_t PackedDateTime(int64_t unixSeconds);

 private:
  std::string Path() const;

  FileSystem& files_;
  std::string folder_;
  std::unique_ptr<FileHandle> handle_;
  bool owner_ = false;
};

}  // namespace ff
