/*
 * Turns a backup archive back into folders under Database, replacing existing ones only on
 * request. RestoreInventory has the whole archive checked first, settles the name and the target
 * folders, extracts into a staging folder and finally moves the finished folders into place. The
 * targets are looked up both before and after extraction, because the early answer may be out of
 * date by the time the moves begin.
 */
#include "backup/InventoryRestore.h"

#include <sys/stat.h>
#include <sys/statvfs.h>

#include <filesystem>
#include <optional>
#include <vector>

#include "backup/ArchiveCheck.h"
#include "backup/BackupError.h"
#include "backup/InventorySource.h"
#include "backup/RestoreStaging.h"
#include "inventory/InventoryHold.h"
#include "platform/PathResolver.h"
#include "platform/ProgramFolder.h"

namespace backup {

namespace {

// An existing folder of that name (any case) under parent.
std::optional<std::string> ExistingFolder(const std::string& parent, const std::string& name) {
  // Returns the path in its on-disk spelling: asked for "stock" where "Stock" exists, it gives
  // parent + "/Stock".
  auto found = platform::FindEntryNoCase(parent, name);
  if (!found) return std::nullopt;
  return parent + "/" + *found;
}

void CheckFreeSpace(const std::string& database, uint64_t needed) {
  struct statvfs disk;
  if (::statvfs(database.c_str(), &disk) != 0) return;  // unknown: the writes themselves will tell
  // f_bavail counts the blocks open to ordinary users, in units of f_frsize.
  uint64_t free = uint64_t(disk.f_bavail) * disk.f_frsize;
  // 16 MiB on top of the file sizes: a restore of 100,000,000 bytes needs 116,777,216 free.
  uint64_t margin = uint64_t{16} << 20;
  if (free < needed + margin)
    throw BackupError("not enough free space in " + database + ": the restore needs " + std::to_string(needed) +
                      " bytes, " + std::to_string(free) + " are free");
}

struct Targets {
  std::string inventory;  // where the restored folders go
  std::string templateFolder;
  std::optional<std::string> existingInventory;
  std::optional<std::string> existingTemplate;  // only when the archive carries a template
};

// The new paths use name as given, while the existing ones may differ from it in case; that is why
// they are kept apart.
Targets FindTargets(const std::string& database, const std::string& templates, const std::string& name,
                    bool withTemplate) {
  Targets targets{database + "/" + name, templates + "/" + name, ExistingFolder(database, name), std::nullopt};
  if (withTemplate) targets.existingTemplate = ExistingFolder(templates, name);
  return targets;
}

void RefuseExisting(const Targets& targets, const std::string& name) {
  if (targets.existingInventory)
    throw BackupError("an inventory named \"" + name +
                      "\" already exists; add --replace to overwrite it, or --as NAME to restore under another name");
  if (targets.existingTemplate)
    throw BackupError("a template named \"" + name +
                      "\" already exists; add --replace to overwrite it, or --as NAME to restore under another name");
}

}  // namespace

RestoreReport RestoreInventory(const std::string& dataRoot, const std::string& file, const RestoreOptions& options) {
  CheckedArchive checked = CheckArchive(file);
  std::string name = options.asName.empty() ? checked.manifest.name : options.asName;
  // The name becomes a folder name below, so it must pass the rule whether it came from the
  // manifest or from the caller.
  if (auto problem = InventoryNameProblem(name)) throw BackupError(*problem);

  std::string error;
  if (!platform::ProgramFolder::EnsureLayout(dataRoot, &error)) throw BackupError(error);
  std::string database = platform::JoinPath(dataRoot, "Database");
  std::string templates = platform::JoinPath(database, "Templates");
  // Comes before the lookup, so that FindTargets sees the folders as this call leaves them.
  FinishInterruptedRestores(database);
  Targets targets = FindTargets(database, templates, name, checked.hasTemplate);
  if (!options.replace) RefuseExisting(targets, name);
  // Folders to be replaced do not count as free space, because they stay on the disk until the new
  // ones have been extracted.
  CheckFreeSpace(database, checked.totalBytes);

  // Lies inside Database, so the folders can later be moved by renaming instead of copying.
  StagingFolder staging(database);
  ExtractInto(file, checked.manifest, checked.hasTemplate, checked.hasImagesFolder, staging);

  // Looked up again: the folders may have changed while the archive was extracted.
  targets = FindTargets(database, templates, name, checked.hasTemplate);
  if (!options.replace) RefuseExisting(targets, name);
  std::vector<std::string> replaced;
  if (targets.existingInventory) replaced.push_back(*targets.existingInventory);
  if (targets.existingTemplate) replaced.push_back(*targets.existingTemplate);
  // Held until the old folders are moved away, so no program opens them meanwhile.
  inventory::InventoryHold hold(replaced);
  if (auto refusal = hold.Refusal()) throw BackupError(*refusal);

  // Order matters: each old folder leaves before its successor takes the name. Replacing "stock"
  // with "Stock" first moves "stock" to replaced-inventory, then staging's inventory to "Stock".
  std::vector<FolderMove> moves;
  if (targets.existingInventory) moves.emplace_back(*targets.existingInventory, staging / "replaced-inventory");
  moves.emplace_back(staging / "inventory", targets.inventory);
  // An archive without a template leaves an existing template of that name where it is.
  if (checked.hasTemplate) {
    if (targets.existingTemplate) moves.emplace_back(*targets.existingTemplate, staging / "replaced-template");
    moves.emplace_back(staging / "template", targets.templateFolder);
  }
  FolderMoves(staging).Run(moves);

  RestoreReport report;
  report.name = name;
  report.files = checked.manifest.files.size();
  report.bytes = checked.totalBytes;
  report.withTemplate = checked.hasTemplate;
  report.replaced = targets.existingInventory || targets.existingTemplate;
  // The restored folders are already in place, so a staging folder that will not go away is
  // reported, not raised as an error.
  if (!staging.Remove()) report.leftover = staging.Path();
  return report;
}

}  // namespace backup
