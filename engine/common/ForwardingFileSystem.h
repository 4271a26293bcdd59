// A file system that hands every call to another one; tests and benchmarks derive from it and
// override only the calls they watch or break (a flush that counts, a rename that fails).
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/common/FileAccess.h"

namespace ff {

// Owns the wrapped handle, so destroying the wrapper destroys it too, and a lock taken through
// TryLock ends with it. Derived classes override single calls and reach the wrapped handle through
// this class's own methods, since inner_ is private.
class ForwardingFileHandle : public FileHandle {
 public:
  // The handle must not be null, because every method uses it unchecked.
  explicit ForwardingFileHandle(std::unique_ptr<FileHandle> inner) : inner_(std::move(inner)) {}
  void ReadAt(uint64_t offset, void* buffer, size_t size) override { inner_->ReadAt(offset, buffer, size); }
  void WriteAt(uint64_t offset, const void* buffer, size_t size) override { inner_->WriteAt(offset, buffer, size); }
  void Flush() override { inner_->Flush(); }
  void Truncate(uint64_t size) override { inner_->Truncate(size); }
  uint64_t Size() override { return inner_->Size(); }
  bool TryLock(bool exclusive) override { return inner_->TryLock(exclusive); }
  const std::string& Path() const override { return inner_->Path(); }
  bool ReadOnly() const override { return inner_->ReadOnly(); }

 private:
  std::unique_ptr<FileHandle> inner_;
};

// Adds no state beyond the reference, so a call that is not overridden behaves exactly as the
// inner file system's.
class ForwardingFileSystem : public FileSystem {
 public:
  explicit ForwardingFileSystem(FileSystem& inner) : inner_(inner) {}
  // Returns the inner handle unwrapped: to watch writes or flushes, override Open and wrap its
  // result in a ForwardingFileHandle.
  std::unique_ptr<FileHandle> Open(const std::string& path, OpenMode mode) override { return inner_.Open(path, mode); }
  bool Exists(const std::string& path) override { return inner_.Exists(path); }
  bool IsReadOnlyFile(const std::string& path) override { return inner_.IsReadOnlyFile(path); }
  void Rename(const std::string& from, const std::string& to) override { inner_.Rename(from, to); }
  void Delete(const std::string& path) override { inner_.Delete(path); }
  std::vector<std::string> List(const std::string& folder) override { return inner_.List(folder); }
  uint64_t FreeSpace(const std::string& path) override { return inner_.FreeSpace(path); }
  int64_t ModificationStamp(const std::string& path) override { return inner_.ModificationStamp(path); }
  uint64_t MaxFileSize(const std::string& path) override { return inner_.MaxFileSize(path); }
  bool IsFolder(const std::string& path) override { return inner_.IsFolder(path); }
  std::unique_ptr<FolderHandle> OpenFolder(const std::string& path) override { return inner_.OpenFolder(path); }

 protected:
  // Not owned, so the inner file system must outlive this one. It is protected so that an override
  // can still pass the call on.
  FileSystem& inner_;
};

}  // namespace ff
