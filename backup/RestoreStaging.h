// The pieces a restore writes with: a work folder inside Database/ that vanishes with everything
// in it unless emptied, and folder moves that are undone unless the whole restore succeeds.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "backup/Manifest.h"

namespace backup {

class StagingFolder {
 public:
  // Creates a fresh hidden folder inside database.
  explicit StagingFolder(const std::string& database);
  ~StagingFolder();
  StagingFolder(const StagingFolder&) = delete;
  StagingFolder& operator=(const StagingFolder&) = delete;

  std::string operator/(const std::string& name) const { return path_ + "/" + name; }
  // Removes the folder now; false (with the folder's path kept in Path()) when it cannot.
  bool Remove();
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
  bool removed_ = false;
};

// Moves folders into place; every move is undone, last first, unless Commit() is reached.
class FolderMoves {
 public:
  FolderMoves() = default;
  ~FolderMoves();
  FolderMoves(const FolderMoves&) = delete;
  FolderMoves& operator=(const FolderMoves&) = delete;

  // Renames from to to, which must not exist yet.
  void Move(const std::string& from, const std::string& to);
  void Commit() { done_.clear(); }

 private:
  std::vector<std::pair<std::string, std::string>> done_;
};

// Extracts the archive's files into staging ("inventory", "inventory/Images", "template"),
// checking each file's size and sum against the manifest as it is written.
void ExtractInto(const std::string& archiveFile, const Manifest& manifest, bool withTemplate, bool withImages,
                 const StagingFolder& staging);

}  // namespace backup
