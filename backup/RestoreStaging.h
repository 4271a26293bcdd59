// The pieces a restore writes with: a work folder inside Database/ that vanishes with everything
// in it unless emptied, and folder moves that are undone unless the whole restore succeeds.
//
// A restore killed among its moves must not leave an inventory hidden in its work folder. So the
// work folder is locked while its restore lives, and the moves are written into it, durably,
// before the first is made; the next start (FinishInterruptedRestores) makes the moves still to be
// made in any work folder nobody holds (the restored files were complete and checked before the
// first move), then removes the work folder.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "backup/Manifest.h"
#include "engine/common/FileAccess.h"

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
  std::unique_ptr<ff::FolderHandle> lock_;
  bool removed_ = false;
};

using FolderMove = std::pair<std::string, std::string>;  // from, to

// Moves folders into place; every move is undone, last first, unless the whole run succeeds.
class FolderMoves {
 public:
  explicit FolderMoves(const StagingFolder& staging) : plan_(staging / kPlanFile) {}
  ~FolderMoves();
  FolderMoves(const FolderMoves&) = delete;
  FolderMoves& operator=(const FolderMoves&) = delete;

  // Writes the plan, renames each from to its to (which must not exist yet), then makes the
  // names durable in every folder they left or entered.
  void Run(const std::vector<FolderMove>& moves);

  static constexpr const char* kPlanFile = "moves";

 private:
  std::string plan_;
  std::vector<FolderMove> done_;
  bool finished_ = false;
};

// Finishes the moves of every restore under database that was killed among them, and removes
// the work folders no live restore holds. Returns the number of restores finished.
int FinishInterruptedRestores(const std::string& database);

// True for the name of a restore's work folder.
bool IsStagingFolderName(const std::string& name);

// Extracts the archive's files into staging ("inventory", "inventory/Images", "template"),
// checking each file's size and sum against the manifest as it is written.
void ExtractInto(const std::string& archiveFile, const Manifest& manifest, bool withTemplate, bool withImages,
                 const StagingFolder& staging);

}  // namespace backup
