/*
 * Finds the folders of one inventory on disk and lists what a backup must copy from them. The
 * constructor resolves the inventory, pictures and template folders once, in any case of letters,
 * and the later calls read those folders afresh each time. ListFiles records the size, time, inode
 * and LSN of each file, so that a caller can compare two listings to notice a change. TableFiles
 * and Journals pick files by extension from the same folders, leaving out the pictures.
 */
#include "backup/InventorySource.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <memory>

#include "backup/BackupError.h"
#include "engine/table/BlockFormat.h"
#include "engine/table/CommitJournal.h"
#include "platform/PathResolver.h"

namespace backup {

namespace {

// The name must be longer than the suffix, so a file called just ".FF2" is not a table.
bool EndsWithNoCase(const std::string& name, std::string_view suffix) {
  return name.size() > suffix.size() &&
         platform::SameNameNoCase(std::string_view(name).substr(name.size() - suffix.size()), suffix);
}

std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  // unique_ptr does not call closedir on a null handle, so a failed opendir can simply be tested
  // below.
  std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), &::closedir);
  if (!dir) throw BackupError("cannot list the folder " + folder);
  while (const dirent* entry = ::readdir(dir.get())) {
    std::string name = entry->d_name;
    if (name != "." && name != "..") names.push_back(name);
  }
  // readdir promises no order; without sorting, two listings of an unchanged folder could differ.
  std::sort(names.begin(), names.end());
  return names;
}

// Followed through a link: reading from a linked folder is harmless (a restore makes real folders).
bool IsFolder(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// The sub-folder named name (any case), or "" when there is none.
std::string SubFolder(const std::string& folder, std::string_view name) {
  auto found = platform::FindEntryNoCase(folder, name);
  if (!found) return "";
  std::string path = folder + "/" + *found;
  return IsFolder(path) ? path : "";
}

// Gives 0 when the file cannot be opened or is too short to hold the field, so one odd table does
// not stop the listing.
uint32_t HeaderLsn(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return 0;
  uint8_t bytes[4] = {};
  ssize_t got = ::pread(fd, bytes, sizeof bytes, off_t(ff::blk::kLsn));
  ::close(fd);
  // A failed read gives -1, which turns into a huge unsigned value in this comparison and so also
  // ends in 0.
  return got == sizeof bytes ? ff::blk::Get32(bytes, 0) : 0;
}

}  // namespace

bool IsTableFileName(const std::string& name) { return EndsWithNoCase(name, ".FF2"); }

InventorySource::InventorySource(const std::string& dataRoot, const std::string& name) {
  // Checked before name is used to look up any folder.
  if (auto problem = InventoryNameProblem(name)) throw BackupError(*problem);
  std::string database = SubFolder(dataRoot, "Database");
  if (database.empty()) throw BackupError("the data folder " + dataRoot + " has no Database folder");
  inventoryFolder_ = SubFolder(database, name);
  if (inventoryFolder_.empty()) throw BackupError("there is no inventory named \"" + name + "\" in " + database);
  imagesFolder_ = SubFolder(inventoryFolder_, kImagesFolder);
  std::string templates = SubFolder(database, "Templates");
  // A template is optional: templateFolder_ stays empty without one, and the other methods then
  // pass over it.
  if (!templates.empty()) templateFolder_ = SubFolder(templates, name);
}

// Adds to files, so one list can gather several folders. Links, sub-folders and names an archive
// cannot carry go to skipped when the caller asks for it.
void InventorySource::ListFolder(const std::string& folder, Part part, std::vector<SourceFile>& files,
                                 std::vector<std::string>* skipped) const {
  for (const std::string& name : Names(folder)) {
    std::string path = folder + "/" + name;
    // The pictures are listed by their own call. Both paths are joined from the same folder and
    // the on-disk name, so comparing the strings is enough.
    if (part == Part::kInventory && path == imagesFolder_) continue;
    struct stat info;
    // lstat does not follow links, so a link is seen as a link and ends up in skipped.
    if (::lstat(path.c_str(), &info) != 0) continue;  // gone since the listing: the next one tells
    bool plain = S_ISREG(info.st_mode) && IsPlainFileName(name);
    // Left out without a word in skipped, since missing work files are no loss the user needs to
    // hear about.
    if (plain && IsEngineWorkFile(name)) continue;
    if (!plain) {
      if (skipped) skipped->push_back(path);
      continue;
    }
    SourceFile file;
    file.archivePath = ArchivePath(part, name);
    file.diskPath = path;
    file.size = uint64_t(info.st_size);
    // Whole nanoseconds, so two writes within one second can still be told apart: 12 s and 5 ns
    // become 12000000005.
    file.modifiedNs = int64_t(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
    file.inode = uint64_t(info.st_ino);
    if (IsTableFileName(name)) file.lsn = HeaderLsn(path);
    files.push_back(std::move(file));
  }
}

// The fixed order of folders, with sorted names inside each, makes two results comparable element
// by element.
std::vector<SourceFile> InventorySource::ListFiles(std::vector<std::string>* skipped) const {
  std::vector<SourceFile> files;
  ListFolder(inventoryFolder_, Part::kInventory, files, skipped);
  if (!imagesFolder_.empty()) ListFolder(imagesFolder_, Part::kImages, files, skipped);
  if (!templateFolder_.empty()) ListFolder(templateFolder_, Part::kTemplate, files, skipped);
  return files;
}

// Reads both folders again on each call, so a journal that appeared since the last call is found.
std::vector<std::string> InventorySource::FilesOfBothFolders(bool (*wanted)(const std::string&)) const {
  std::vector<std::string> paths;
  for (const std::string& folder : {inventoryFolder_, templateFolder_}) {
    if (folder.empty()) continue;
    for (const std::string& name : Names(folder))
      if (wanted(name)) paths.push_back(folder + "/" + name);
  }
  return paths;
}

std::vector<std::string> InventorySource::TableFiles() const { return FilesOfBothFolders(IsTableFileName); }

std::vector<std::string> InventorySource::Journals() const {
  // The lambda captures nothing, which is what lets it convert to the plain function pointer
  // expected here.
  return FilesOfBothFolders([](const std::string& name) { return EndsWithNoCase(name, ff::CommitJournal::kExtension); });
}

}  // namespace backup
