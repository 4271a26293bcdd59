/*
 * Works out the counters a folder starts with and stores them again on release. Open asks IsValid
 * whether the stored file is recent enough, reads it if so, and in either case scans the tables
 * through LsnFromTables before taking the lock that sets owner_. Close acts on the handle_ and
 * owner_ that Open left behind, so without a prior Open it does nothing.
 */
#include "engine/server/TransactionConfig.h"

#include <cstring>
#include <ctime>

#include "platform/ErrorLog.h"
#include "platform/PathResolver.h"

namespace ff {

namespace {

constexpr uint32_t kStampTolerance = 1000;
constexpr uint64_t kHeaderLsnOffset = 12;

bool IsTableFile(const std::string& name) {
  // The length test keeps size() - 4 from wrapping below zero and refuses a name that is nothing
  // but the extension.
  return name.size() > 4 && platform::SameNameNoCase(name.substr(name.size() - 4), ".FF2");
}

}  // namespace

TransactionConfigFile::TransactionConfigFile(FileSystem& files, std::string folder)
    : files_(files), folder_(std::move(folder)) {}

TransactionConfigFile::~TransactionConfigFile() = default;

std::string TransactionConfigFile::Path() const { return platform::JoinPath(folder_, kFileName, NamesOf(files_)); }

uint32_t TransactionConfigFile::PackedDateTime(int64_t unixSeconds) {
  std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm local{};
  localtime_r(&t, &local);
  int year = local.tm_year + 1900 - 1980;
  // A year before 1980 has no packed form; 0 sorts below every real stamp, whose month and day are
  // at least 1.
  if (year < 0) return 0;
  uint32_t date = (static_cast<uint32_t>(year) << 9) | (static_cast<uint32_t>(local.tm_mon + 1) << 5) |
                  static_cast<uint32_t>(local.tm_mday);
  uint32_t time = (static_cast<uint32_t>(local.tm_hour) << 11) | (static_cast<uint32_t>(local.tm_min) << 5) |
                  static_cast<uint32_t>(local.tm_sec / 2);
  // With the date in the high half, integer order follows local time: 2024-03-15 10:30:20 gives
  // date 44<<9 | 3<<5 | 15 = 22639 and time 10<<11 | 30<<5 | 10 = 21450.
  return (date << 16) | time;
}

bool TransactionConfigFile::IsValid() {
  std::string path = Path();
  if (!files_.Exists(path)) return false;
  // Summed in 64 bits so that a late date cannot wrap. Within one hour, 1000 units are 31 minutes
  // 16 seconds, as a minute counts 32.
  uint64_t limit = uint64_t{PackedDateTime(files_.ModificationStamp(path))} + kStampTolerance;
  for (const std::string& name : files_.List(folder_)) {
    if (!IsTableFile(name)) continue;
    if (PackedDateTime(files_.ModificationStamp(platform::JoinPath(folder_, name, NamesOf(files_)))) > limit)
      return false;
  }
  return true;
}

uint32_t TransactionConfigFile::LsnFromTables() {
  uint32_t highest = 0;
  for (const std::string& name : files_.List(folder_)) {
    if (!IsTableFile(name)) continue;
    try {
      auto table = files_.Open(platform::JoinPath(folder_, name, NamesOf(files_)), OpenMode::kReadOnly);
      if (table->Size() < kHeaderLsnOffset + 4) continue;
      uint8_t bytes[4];
      table->ReadAt(kHeaderLsnOffset, bytes, sizeof bytes);
      uint32_t lsn;
      std::memcpy(&lsn, bytes, sizeof lsn);
      if (lsn > highest) highest = lsn;
    } catch (const std::exception&) {
      platform::LogCurrentError("transaction settings");
      // A table that cannot be read here is reported when it is opened; it cannot raise the LSN.
    }
  }
  // The top value stays as it is, because adding 1 would wrap to 0, which Open rejects as a
  // counter.
  return highest == UINT32_MAX ? highest : highest + 1;
}

TransactionCounters TransactionConfigFile::Open() {
  TransactionCounters counters;
  std::string path = Path();
  bool valid = IsValid();
  if (valid) {
    try {
      handle_ = files_.Open(path, OpenMode::kReadWrite);
      uint8_t bytes[kSize];
      if (handle_->Size() < kSize) throw std::runtime_error("short");
      handle_->ReadAt(0, bytes, kSize);
      std::memcpy(&counters.nextLsn, bytes, 4);
      std::memcpy(&counters.rolloverTime, bytes + 4, 8);
      // A stored 0 counts as no counter, so the fallback below recomputes it and clears the
      // rollover time too.
      if (counters.nextLsn == 0) valid = false;
      // After a crash the file still holds the counter of the last clean release, while commits
      // since then stamped higher LSNs into the tables; never hand out an LSN already used.
      uint32_t fromTables = LsnFromTables();
      // With 50 stored and 80 the highest table LSN, fromTables is 81 and wins, while the stored
      // rollover time stays.
      if (counters.nextLsn < fromTables) counters.nextLsn = fromTables;
    } catch (const std::exception&) {
      valid = false;
    }
  }
  if (!valid) {
    counters.nextLsn = LsnFromTables();
    counters.rolloverTime = 0;
    handle_ = files_.Open(path, files_.Exists(path) ? OpenMode::kReadWrite : OpenMode::kCreate);
  }
  // Another engine on the folder keeps the counters; this one only reads them, or the two would
  // write over each other's.
  owner_ = handle_->TryLock(true);
  return counters;
}

void TransactionConfigFile::Close(const TransactionCounters& counters) {
  if (!handle_) return;
  if (!owner_) {
    handle_.reset();
    return;
  }
  uint8_t bytes[kSize];
  std::memcpy(bytes, &counters.nextLsn, 4);
  std::memcpy(bytes + 4, &counters.rolloverTime, 8);
  // Moving the handle out first leaves IsOpen false even when a write below throws.
  std::unique_ptr<FileHandle> handle = std::move(handle_);
  handle->WriteAt(0, bytes, kSize);
  handle->Truncate(kSize);
  handle->Flush();
}

}  // namespace ff
