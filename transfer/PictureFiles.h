// The picture files an import brings along, and how their copies reach the Images folder.
//
// Invariants, for an inventory's Images folder:
//  1. A copy is written under a staged name (".import-" + its final name) and flushed before the
//     import's transaction commits; a crash before the commit leaves at most staged files, which
//     no picture row refers to.
//  2. Staged copies are renamed to their final names ("17_2.jpg") only after the commit, then the
//     folder is flushed. An import that failed before its commit removes its staged copies; one
//     whose commit itself failed leaves them, since the commit may still come in.
//  3. A staged copy found later (a crash or failure around the commit) is renamed when its picture
//     row exists and removed when it does not, so no row is left without its file and no file
//     of a failed import stays.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace transfer {

// The type a picture file is stored under, by the record form's rule (inventory::PictureNaming:
// ".jpeg" and ".tiff" become ".jpg" and ".tif"). Nothing, with the problem worded to follow the
// quoted name, when it has no extension or one of other characters than letters and digits.
std::optional<std::string> PictureTypeOf(const std::string& name, std::string& problem);

// The file a Pictures cell names in the folder, found without regard to letter case; nothing,
// with the problem, when the name is not a plain file name of that folder or cannot be read.
std::optional<std::string> PictureSourceIn(const std::string& folder, const std::string& name, std::string& problem);

class PictureStaging {
 public:
  static constexpr const char* kStagedPrefix = ".import-";

  explicit PictureStaging(std::string imagesFolder);
  // Removes staged copies that were never published (invariant 2).
  ~PictureStaging();
  PictureStaging(const PictureStaging&) = delete;
  PictureStaging& operator=(const PictureStaging&) = delete;

  void Add(std::string source, std::string finalName);
  size_t Count() const { return copies_.size(); }
  // Copies every file to its staged name and flushes it (invariant 1); raises std::runtime_error.
  void Stage();
  // Renames the staged copies to their final names and flushes the folder (invariant 2).
  void Publish();
  void Discard();
  // Leaves the staged copies where they are, for Recover to settle later.
  void KeepStaged() { published_ = true; }

  // Settles staged copies a crash left behind (invariant 3); returns how many were kept.
  static int Recover(const std::string& imagesFolder, const std::function<bool(int32_t id, int32_t secId)>& rowExists);

 private:
  struct Copy {
    std::string source;
    std::string finalName;
    bool staged = false;
  };
  std::string StagedPath(const Copy& copy) const;

  std::string folder_;
  std::vector<Copy> copies_;
  bool published_ = false;
};

}  // namespace transfer
