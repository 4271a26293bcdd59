// The files of one inventory as a backup carries them: the inventory folder's plain files, its
// pictures and its template's files, found by name without regard to letter case.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "backup/ArchiveLayout.h"

namespace backup {

// One file as it stood when listed. Two listings are equal only when no file was added, removed,
// replaced or written in between; for a table the header's LSN, stamped by every commit that
// touches the file, is part of it too.
struct SourceFile {
  std::string archivePath;
  std::string diskPath;
  uint64_t size = 0;
  int64_t modifiedNs = 0;
  uint64_t inode = 0;
  uint32_t lsn = 0;

  bool operator==(const SourceFile&) const = default;
};

class InventorySource {
 public:
  // Raises BackupError when the data folder has no inventory of that name.
  InventorySource(const std::string& dataRoot, const std::string& name);

  const std::string& InventoryFolder() const { return inventoryFolder_; }
  const std::string& TemplateFolder() const { return templateFolder_; }  // empty: none
  bool HasImagesFolder() const { return !imagesFolder_.empty(); }

  // Every file to carry, in archive order. skipped (when given) receives what is left behind:
  // sub-folders, links and other special entries.
  std::vector<SourceFile> ListFiles(std::vector<std::string>* skipped = nullptr) const;
  // The table files of the inventory and of its template.
  std::vector<std::string> TableFiles() const;
  // Commit journals in either folder: a commit is under way or was cut short.
  std::vector<std::string> Journals() const;

 private:
  void ListFolder(const std::string& folder, Part part, std::vector<SourceFile>& files,
                  std::vector<std::string>* skipped) const;
  std::vector<std::string> FilesOfBothFolders(bool (*wanted)(const std::string&)) const;

  std::string inventoryFolder_;
  std::string imagesFolder_;
  std::string templateFolder_;
};

// True for a table file of the engine (extension "FF2" in any case).
bool IsTableFileName(const std::string& name);

}  // namespace backup
