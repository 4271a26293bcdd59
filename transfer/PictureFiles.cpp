/*
 * Checks the picture files an import names, and brings their copies into the Images folder in two
 * steps so that files and table rows still agree after a crash. The two checking functions write
 * nothing to disk and explain a refusal through their problem argument. PictureStaging gathers
 * copies with Add, writes them with Stage and, once the caller has committed, renames them with
 * Publish; Discard undoes Stage. Recover needs no object: it reads the folder itself and asks its
 * callback which leftovers have a row.
 */
#include "transfer/PictureFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "imaging/PictureLimits.h"
#include "inventory/PictureFileCopy.h"
#include "inventory/PictureNaming.h"
#include "platform/FileDescriptor.h"
#include "platform/PathResolver.h"
#include "platform/Win1252.h"

namespace transfer {

namespace {

namespace fs = std::filesystem;

// Reads errno, so it must be called straight after the system call that failed.
[[noreturn]] void RaiseFileError(const std::string& what, const std::string& path) {
  throw std::runtime_error("Cannot " + what + " " + path + ": " + std::strerror(errno));
}

// The durable copy the record form makes too: a crash never leaves a half-written staged file.
void CopyAndFlush(const std::string& from, const std::string& to) {
  std::string error;
  if (!inventory::PictureFileCopy::Copy(from, to, error)) throw std::runtime_error(error);
}

// A rename or a new name is durable only once the directory holding it is flushed, not just the
// file.
void FlushFolder(const std::string& folder) {
  platform::FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.Get() < 0 || ::fsync(dir.Get()) != 0) RaiseFileError("flush the folder", folder);
}

// Record ID and picture number of a final name "17_2.jpg".
bool ParsePictureFileName(const std::string& name, int32_t& id, int32_t& secId) {
  // Parsing stops at the first character after the second number, so "17_2.jpg" gives 17 and 2 and
  // the extension is not looked at. "17_" and "17.jpg" fail.
  const char* begin = name.data();
  const char* end = begin + name.size();
  auto [afterId, idError] = std::from_chars(begin, end, id);
  if (idError != std::errc() || afterId == end || *afterId != '_') return false;
  auto [afterSec, secError] = std::from_chars(afterId + 1, end, secId);
  return secError == std::errc() && afterSec != afterId + 1;
}

}  // namespace

std::optional<std::string> PictureTypeOf(const std::string& name, std::string& problem) {
  if (std::optional<std::string> refusal = inventory::PictureNaming::ImportTypeProblem(name)) {
    problem = std::move(*refusal);
    return std::nullopt;
  }
  return inventory::PictureNaming::StoredGraphicType(name);
}

std::optional<std::string> PictureSourceIn(const std::string& folder, const std::string& name, std::string& problem) {
  // Names only: a path in the file must not reach outside the folder it was given.
  if (name.find('/') != std::string::npos || name == "." || name == "..") {
    problem = "is not a file name (the Pictures column names files of the --pictures-from folder)";
    return std::nullopt;
  }
  // The entry's spelling on disk replaces the cell's, since the file system may tell letter cases
  // apart. The fallback to name only completes the path; a missing entry is refused below.
  const std::optional<std::string> entry = platform::FindEntryNoCase(folder, name);
  const std::string path = folder + "/" + entry.value_or(name);
  struct stat info {};
  if (!entry || ::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
    problem = "is not a file in " + folder;
    return std::nullopt;
  }
  // A link may stand in the folder, but what it leads to must be inside it too.
  std::error_code error;
  const std::string real = std::filesystem::canonical(path, error).string();
  // The closing slash keeps a sibling folder out: with base "/pics/", a link leading to
  // "/pics2/a.jpg" does not match, though "/pics" alone would.
  const std::string base = std::filesystem::canonical(folder, error).string() + "/";
  if (error || real.compare(0, base.size(), base) != 0) {
    problem = "is a link to a file outside " + folder;
    return std::nullopt;
  }
  if (static_cast<uint64_t>(info.st_size) > imaging::kMaxPictureFileBytes) {
    problem = "is larger than the 1 GiB a picture file may have";
    return std::nullopt;
  }
  if (::access(path.c_str(), R_OK) != 0) {
    problem = "cannot be read: " + std::string(std::strerror(errno));
    return std::nullopt;
  }
  return path;
}

PictureStaging::PictureStaging(std::string imagesFolder) : folder_(std::move(imagesFolder)) {}

PictureStaging::~PictureStaging() {
  // The flag is set by KeepStaged as well as Publish, so it means that the copies are no longer
  // this object's to remove.
  if (!published_) Discard();
}

std::string PictureStaging::StagedPath(const Copy& copy) const {
  return folder_ + "/" + kStagedPrefix + copy.finalName;
}

void PictureStaging::Add(std::string source, std::string finalName) {
  copies_.push_back({std::move(source), std::move(finalName), false});
}

void PictureStaging::Stage() {
  if (copies_.empty()) return;
  fs::create_directories(folder_);
  for (Copy& copy : copies_) {
    copy.staged = true;  // a half-written copy is removed too
    CopyAndFlush(copy.source, StagedPath(copy));
  }
  // Makes the staged names themselves durable before the caller commits rows that depend on them.
  FlushFolder(folder_);
}

void PictureStaging::Publish() {
  // Set before the first rename: the rows are committed by now, so if a rename fails, the
  // destructor must leave the remaining staged copies for Recover.
  published_ = true;
  for (const Copy& copy : copies_)
    if (::rename(StagedPath(copy).c_str(), (folder_ + "/" + copy.finalName).c_str()) != 0)
      RaiseFileError("rename", StagedPath(copy));
  if (!copies_.empty()) FlushFolder(folder_);
}

void PictureStaging::Discard() {
  for (Copy& copy : copies_) {
    if (copy.staged) ::unlink(StagedPath(copy).c_str());
    // Clearing the mark makes a second call harmless, as when the destructor follows an explicit
    // Discard.
    copy.staged = false;
  }
}

int PictureStaging::Recover(const std::string& imagesFolder,
                            const std::function<bool(int32_t id, int32_t secId)>& rowExists) {
  std::error_code error;
  if (!fs::is_directory(imagesFolder, error)) return 0;
  const std::string prefix = kStagedPrefix;
  // Names are collected first, because renaming and removing entries during the iteration could
  // change what it returns.
  std::vector<std::string> staged;
  for (const fs::directory_entry& entry : fs::directory_iterator(imagesFolder, error)) {
    const std::string name = entry.path().filename().string();
    if (name.compare(0, prefix.size(), prefix) == 0 && entry.is_regular_file(error)) staged.push_back(name);
  }
  int kept = 0;
  for (const std::string& name : staged) {
    const std::string finalName = name.substr(prefix.size());
    const std::string path = imagesFolder + "/" + name;
    int32_t id = 0, secId = 0;
    // A name that does not parse is removed without asking rowExists, as no row could be matched
    // to it.
    if (ParsePictureFileName(finalName, id, secId) && rowExists(id, secId)) {
      if (::rename(path.c_str(), (imagesFolder + "/" + finalName).c_str()) != 0) RaiseFileError("rename", path);
      ++kept;
    } else {
      ::unlink(path.c_str());
    }
  }
  if (!staged.empty()) FlushFolder(imagesFolder);
  return kept;
}

}  // namespace transfer
