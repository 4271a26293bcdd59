// An in-memory file system that misbehaves on request, for tests.
//
// Each file keeps two images: what has been written and what has been made durable by Flush.
// Names are kept the same way: a create, rename or removal is durable only once its folder is
// flushed. Crash() throws away every write and every name change not yet made durable, as a power
// cut would. A chosen write can be made to fail, and a disk capacity makes writes fail with "disk
// full" once reached.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/common/FileAccess.h"

namespace ff {

class FaultFileSystem final : public FileSystem {
 public:
  struct FileData {
    std::string current;
    std::string durable;
    int exclusiveLocks = 0;
    int sharedLocks = 0;
    bool readOnlyAttribute = false;
    int64_t stamp = 0;
  };

  std::unique_ptr<FileHandle> Open(const std::string& path, OpenMode mode) override;
  bool Exists(const std::string& path) override;
  bool IsReadOnlyFile(const std::string& path) override;
  void Rename(const std::string& from, const std::string& to) override;
  void Delete(const std::string& path) override;
  std::vector<std::string> List(const std::string& folder) override;
  uint64_t FreeSpace(const std::string& path) override;
  int64_t ModificationStamp(const std::string& path) override;
  uint64_t MaxFileSize(const std::string& path) override;
  // A folder is any path that a file lies under, or one made with MakeFolder.
  bool IsFolder(const std::string& path) override;
  std::unique_ptr<FolderHandle> OpenFolder(const std::string& path) override;
  void MakeFolder(const std::string& path) { folders_[path]; }

  // The n-th write from now (1 = the next one) fails with an I/O error; 0 disarms.
  void FailWriteNumber(int n) { failCountdown_ = n; }
  // Total bytes all files may occupy; writes beyond it fail as a full disk would.
  void SetCapacity(uint64_t bytes) { capacity_ = bytes; }
  void SetMaxFileSize(uint64_t bytes) { maxFileSize_ = bytes; }
  void SetReadOnlyAttribute(const std::string& path, bool readOnly);
  // Loses every write not yet flushed, in every file.
  void Crash();
  // Makes some bytes written but not flushed durable, as the system writing dirty pages back on
  // its own would: a later Crash keeps them.
  void WriteBack(const std::string& path, uint64_t offset, uint64_t size);
  int WriteCount() const { return writes_; }
  // Every write since the last ClearWriteLog: the file and the offset written.
  const std::vector<std::pair<std::string, uint64_t>>& WriteLog() const { return writeLog_; }
  void ClearWriteLog() { writeLog_.clear(); }
  int FlushCount() const { return flushes_; }
  int FolderFlushCount() const { return folderFlushes_; }

  // Direct access to a file's bytes, for planting damage or comparing images.
  std::string Contents(const std::string& path) const;
  void SetContents(const std::string& path, const std::string& bytes);

  // Called by handles.
  void BeforeWrite(const std::string& path, uint64_t offset, uint64_t newSize, uint64_t oldSize);
  void CountFlush() { ++flushes_; }
  int64_t NextStamp() { return ++clock_; }
  void FlushFolder(const std::string& folder);

  struct FolderData {
    int exclusiveLocks = 0;
    int sharedLocks = 0;
  };

 private:
  uint64_t UsedBytes() const;

  std::map<std::string, std::shared_ptr<FileData>> files_;
  // The names as they would be found after a crash.
  std::map<std::string, std::shared_ptr<FileData>> durableNames_;
  std::map<std::string, std::shared_ptr<FolderData>> folders_;
  int folderFlushes_ = 0;
  int failCountdown_ = 0;
  uint64_t capacity_ = UINT64_MAX;
  uint64_t maxFileSize_ = UINT64_MAX;
  int writes_ = 0;
  std::vector<std::pair<std::string, uint64_t>> writeLog_;
  int flushes_ = 0;
  int64_t clock_ = 1000;
};

}  // namespace ff
