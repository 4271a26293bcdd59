/*
 * Keeps files in memory in two states, what programs see now and what would survive a crash, so
 * that storage failures can be played through. Writes change only the current bytes; flushing a
 * file copies them to its durable bytes, and flushing a folder makes its current file names
 * durable. Crash then puts back the durable names and bytes. Handles and name tables share one
 * FileData per file, which also holds its lock counts. Before a write changes bytes, BeforeWrite
 * counts it and may refuse it.
 */
#include "engine/common/FaultFileSystem.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>

#include "engine/common/EngineMessages.h"

namespace ff {

namespace {

// One holder's advisory lock on the counts of a file or a folder: exclusive excludes every other
// holder, shared only an exclusive one.
class HeldLock {
 public:
  template <typename Counts>
  bool Take(Counts& counts, bool exclusive) {
    if (kind_ != 0) return true;
    // Shared holders can coexist, but an exclusive request needs both counts at zero. With one
    // shared lock held elsewhere, a second shared request succeeds and an exclusive one is
    // refused.
    if (counts.exclusiveLocks > 0 || (exclusive && counts.sharedLocks > 0)) return false;
    kind_ = exclusive ? 2 : 1;
    (exclusive ? counts.exclusiveLocks : counts.sharedLocks)++;
    return true;
  }
  template <typename Counts>
  void Give(Counts& counts) {
    // kind_ tells which count this holder raised. Resetting it makes a second call do nothing, so
    // the destructors can call this even if no lock was taken.
    if (kind_ == 2) --counts.exclusiveLocks;
    if (kind_ == 1) --counts.sharedLocks;
    kind_ = 0;
  }

 private:
  int kind_ = 0;  // 0 none, 1 shared, 2 exclusive
};

// Handles on one file share its data, so a write through one is seen at once by the others. The
// owner is held by reference and must outlive its handles.
class FaultFile final : public FileHandle {
 public:
  FaultFile(FaultFileSystem& owner, std::shared_ptr<FaultFileSystem::FileData> data, std::string path, bool readOnly)
      : owner_(owner), data_(std::move(data)), path_(std::move(path)), readOnly_(readOnly) {}
  ~FaultFile() override { lock_.Give(*data_); }
  FaultFile(const FaultFile&) = delete;
  FaultFile& operator=(const FaultFile&) = delete;

  void ReadAt(uint64_t offset, void* buffer, size_t size) override {
    // Testing the offset first keeps the subtraction from wrapping. In a 10-byte file, 3 bytes at
    // offset 8 fail because only 2 remain; there are no short reads.
    if (offset > data_->current.size() || size > data_->current.size() - offset)
      RaiseFileError(msg::kFileReadError, path_, EIO);
    std::memcpy(buffer, data_->current.data() + offset, size);
  }

  void WriteAt(uint64_t offset, const void* buffer, size_t size) override {
    if (readOnly_) RaiseFileError(msg::kFileWriteError, path_, EBADF);
    uint64_t end = offset + size;
    // Runs before anything changes, so a refused write leaves bytes and stamp as they were.
    owner_.BeforeWrite(path_, offset, end, data_->current.size());
    // A write past the end fills the gap with zeros: 2 bytes at offset 8 of a 4-byte file make it
    // 10 long, with bytes 4 to 7 zero.
    if (end > data_->current.size()) data_->current.resize(end, '\0');
    std::memcpy(data_->current.data() + offset, buffer, size);
    data_->stamp = owner_.NextStamp();
  }

  void Flush() override {
    owner_.CountFlush();
    // Only the bytes become durable. A new file also needs its folder flushed, or Crash drops its
    // name.
    data_->durable = data_->current;
  }

  void Truncate(uint64_t size) override {
    if (readOnly_) RaiseFileError(msg::kFileSetEofError, path_, EBADF);
    // Only growth goes through BeforeWrite; shrinking is neither counted nor refused for space.
    if (size > data_->current.size()) owner_.BeforeWrite(path_, size, size, data_->current.size());
    data_->current.resize(size, '\0');
  }

  uint64_t Size() override { return data_->current.size(); }

  bool TryLock(bool exclusive) override { return lock_.Take(*data_, exclusive); }

  const std::string& Path() const override { return path_; }
  bool ReadOnly() const override { return readOnly_; }

 private:
  FaultFileSystem& owner_;
  std::shared_ptr<FaultFileSystem::FileData> data_;
  std::string path_;
  bool readOnly_;
  HeldLock lock_;
};

class FaultFolder final : public FolderHandle {
 public:
  FaultFolder(FaultFileSystem& owner, std::shared_ptr<FaultFileSystem::FolderData> data, std::string path)
      : owner_(owner), data_(std::move(data)), path_(std::move(path)) {}
  ~FaultFolder() override { lock_.Give(*data_); }
  FaultFolder(const FaultFolder&) = delete;
  FaultFolder& operator=(const FaultFolder&) = delete;

  void Flush() override { owner_.FlushFolder(path_); }

  bool TryLock(bool exclusive) override { return lock_.Take(*data_, exclusive); }

  const std::string& Path() const override { return path_; }

 private:
  FaultFileSystem& owner_;
  std::shared_ptr<FaultFileSystem::FolderData> data_;
  std::string path_;
  HeldLock lock_;
};

std::string Folder(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

bool FaultFileSystem::IsFolder(const std::string& path) {
  if (folders_.count(path)) return true;
  // The closing slash keeps "/db2/t" from making "/db" a folder. Paths are sorted, so if any file
  // lies below the prefix, the first path not less than it is one.
  std::string prefix = path.empty() || path.back() == '/' ? path : path + "/";
  auto it = files_.lower_bound(prefix);
  return it != files_.end() && it->first.compare(0, prefix.size(), prefix) == 0;
}

std::unique_ptr<FolderHandle> FaultFileSystem::OpenFolder(const std::string& path) {
  if (!IsFolder(path)) RaiseFileError(msg::kFileOpenError, path, ENOENT);
  auto& data = folders_[path];
  if (!data) data = std::make_shared<FolderData>();
  return std::make_unique<FaultFolder>(*this, data, path);
}

void FaultFileSystem::FlushFolder(const std::string& folder) {
  ++folderFlushes_;
  // Old names go first, so that deletions and renames become durable too. Only direct children
  // count: "/db/sub/a" is untouched by flushing "/db". The bytes are not flushed, so a file that
  // was written but never flushed comes back empty after Crash.
  std::erase_if(durableNames_, [&](const auto& entry) { return Folder(entry.first) == folder; });
  for (const auto& [path, data] : files_)
    if (Folder(path) == folder) durableNames_[path] = data;
}

std::unique_ptr<FileHandle> FaultFileSystem::Open(const std::string& path, OpenMode mode) {
  auto it = files_.find(path);
  bool exists = it != files_.end();
  if ((mode == OpenMode::kReadWrite || mode == OpenMode::kReadOnly) && !exists)
    RaiseFileError(msg::kFileOpenError, path, ENOENT);
  if (mode == OpenMode::kCreate && exists) RaiseFileError(msg::kFileOpenError, path, EEXIST);
  if (exists && mode != OpenMode::kReadOnly && it->second->readOnlyAttribute)
    RaiseFileError(msg::kFileOpenError, path, EACCES);
  if (!exists) {
    it = files_.emplace(path, std::make_shared<FileData>()).first;
    it->second->stamp = NextStamp();
  } else if (mode == OpenMode::kCreateOrTruncate) {
    it->second->current.clear();
    it->second->durable.clear();
  }
  return std::make_unique<FaultFile>(*this, it->second, path, mode == OpenMode::kReadOnly);
}

bool FaultFileSystem::Exists(const std::string& path) { return files_.count(path) != 0 || IsFolder(path); }

bool FaultFileSystem::IsReadOnlyFile(const std::string& path) {
  auto it = files_.find(path);
  return it != files_.end() && it->second->readOnlyAttribute;
}

void FaultFileSystem::Rename(const std::string& from, const std::string& to) {
  auto it = files_.find(from);
  if (it == files_.end()) RaiseFileError(msg::kFileRenameError, from, ENOENT);
  // The data is taken out before erase invalidates the iterator. An existing target is replaced,
  // and until a folder flush Crash brings the old name back.
  auto data = it->second;
  files_.erase(it);
  files_[to] = std::move(data);
}

void FaultFileSystem::Delete(const std::string& path) {
  if (files_.erase(path) == 0) RaiseFileError(msg::kFileDeleteError, path, ENOENT);
}

std::vector<std::string> FaultFileSystem::List(const std::string& folder) {
  if (!IsFolder(folder)) RaiseFileError(msg::kFileOpenError, folder, ENOENT);
  std::set<std::string> names;
  std::string prefix = folder.empty() || folder.back() == '/' ? folder : folder + "/";
  auto add = [&](const std::string& path) {
    if (path.size() <= prefix.size() || path.compare(0, prefix.size(), prefix) != 0) return;
    // Cuts at the next slash: under "/db/", "/db/sub/a" gives "sub" and "/db/t" gives "t". The set
    // merges repeats.
    names.insert(path.substr(prefix.size(), path.find('/', prefix.size()) - prefix.size()));  // a file or a folder
  };
  for (const auto& [path, data] : files_) add(path);
  for (const auto& [path, data] : folders_) add(path);
  return {names.begin(), names.end()};
}

uint64_t FaultFileSystem::UsedBytes() const {
  uint64_t used = 0;
  for (const auto& [path, data] : files_) used += data->current.size();
  return used;
}

uint64_t FaultFileSystem::FreeSpace(const std::string&) {
  if (capacity_ == UINT64_MAX) return UINT64_MAX;
  uint64_t used = UsedBytes();
  // SetContents bypasses the capacity check, so usage can exceed capacity; without this test the
  // subtraction would wrap.
  return used >= capacity_ ? 0 : capacity_ - used;
}

int64_t FaultFileSystem::ModificationStamp(const std::string& path) {
  auto it = files_.find(path);
  return it == files_.end() ? 0 : it->second->stamp;
}

uint64_t FaultFileSystem::MaxFileSize(const std::string&) { return maxFileSize_; }

void FaultFileSystem::SetReadOnlyAttribute(const std::string& path, bool readOnly) {
  auto it = files_.find(path);
  if (it != files_.end()) it->second->readOnlyAttribute = readOnly;
}

void FaultFileSystem::Crash() {
  // A file deleted without a folder flush returns, with the bytes of its last flush.
  files_ = durableNames_;
  for (auto& [path, data] : files_) data->current = data->durable;
}

// Makes part of the unflushed bytes durable, as if only they had reached the disk. With 10 current
// and 4 durable bytes, offset 8 and size 5 are clipped to 2 bytes; durable grows to 10, with bytes
// 4 to 7 zero.
void FaultFileSystem::WriteBack(const std::string& path, uint64_t offset, uint64_t size) {
  auto it = files_.find(path);
  if (it == files_.end() || offset >= it->second->current.size()) return;
  FileData& data = *it->second;
  size = std::min<uint64_t>(size, data.current.size() - offset);
  if (data.durable.size() < offset + size) data.durable.resize(size_t(offset + size), '\0');
  data.durable.replace(size_t(offset), size_t(size), data.current, size_t(offset), size_t(size));
}

std::string FaultFileSystem::Contents(const std::string& path) const {
  auto it = files_.find(path);
  return it == files_.end() ? std::string() : it->second->current;
}

void FaultFileSystem::SetContents(const std::string& path, const std::string& bytes) {
  auto& data = files_[path];
  if (!data) data = std::make_shared<FileData>();
  data->current = bytes;
  data->durable = bytes;
  durableNames_[path] = data;
}

void FaultFileSystem::BeforeWrite(const std::string& path, uint64_t offset, uint64_t newSize, uint64_t oldSize) {
  ++writes_;
  writeLog_.emplace_back(path, offset);
  // A countdown of 3 fails the third write and then rests at 0, so later writes pass. The failed
  // write is already counted and logged.
  if (failCountdown_ > 0 && --failCountdown_ == 0) RaiseFileError(msg::kFileWriteError, path, EIO);
  if (newSize > maxFileSize_) RaiseFileError(msg::kFileWriteError, path, EFBIG);
  // Only the growth is charged: with 90 of 100 bytes used, growing a file from 40 to 55 would need
  // 105 and is refused, while overwriting in place passes.
  if (newSize > oldSize && capacity_ != UINT64_MAX && UsedBytes() + (newSize - oldSize) > capacity_)
    RaiseFileError(msg::kFileWriteError, path, ENOSPC);
}

}  // namespace ff
