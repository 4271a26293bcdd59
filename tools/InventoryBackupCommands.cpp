// quillery-tool inventory backup|restore: an inventory with its pictures and template as one
// archive, and back.
#include "tools/InventoryBackupCommands.h"

#include <cstdio>

#include "backup/InventoryBackup.h"
#include "backup/InventoryRestore.h"
#include "tools/OutputFile.h"
#include "tools/ToolCommand.h"

namespace tool {

int InventoryBackupCommand(const std::vector<std::string>& args) {
  // A fourth argument counts only when it is exactly --force; anything else there leads to the
  // usage text.
  const bool force = args.size() == 4 && args[3] == "--force";
  if (args.size() != 3 && !force) return Fail(std::string("usage: ") + kInventoryBackupUsage);
  // The target file is checked before the backup starts, so a refused file costs no work.
  if (auto problem = OutputFile::Problem(args[0], args[2], force)) return Fail(*problem);
  backup::BackupReport report = backup::BackupInventory(args[0], args[1], args[2]);
  // Files left out are listed on the output, but the command still ends with 0.
  for (const std::string& path : report.skipped) std::printf("not carried (not a plain file): %s\n", path.c_str());
  std::printf("backed up inventory \"%s\"%s: %zu files, %llu bytes\n", report.name.c_str(),
              report.withTemplate ? " with its template" : "", report.files,
              static_cast<unsigned long long>(report.bytes));
  return 0;
}

int InventoryRestoreCommand(const std::vector<std::string>& args) {
  backup::RestoreOptions options;
  std::vector<std::string> positional;
  // Options may stand before, between or after the two positional arguments. An --as without a
  // name falls through to the "--" test and gets the usage text, so it is never mistaken for a
  // folder or file.
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--replace")
      options.replace = true;
    else if (args[i] == "--as" && i + 1 < args.size())
      options.asName = args[++i];
    else if (args[i].rfind("--", 0) == 0)
      return Fail(std::string("usage: ") + kInventoryBackupUsage);
    else
      positional.push_back(args[i]);
  }
  if (positional.size() != 2) return Fail(std::string("usage: ") + kInventoryBackupUsage);
  backup::RestoreReport report = backup::RestoreInventory(positional[0], positional[1], options);
  std::printf("%s inventory \"%s\"%s: %zu files, %llu bytes\n", report.replaced ? "replaced" : "restored",
              report.name.c_str(), report.withTemplate ? " with its template" : "", report.files,
              static_cast<unsigned long long>(report.bytes));
  // A leftover work folder is worth only a note: the restore itself has succeeded, so the exit
  // code stays 0.
  if (!report.leftover.empty())
    std::printf("note: the work folder %s could not be removed; delete it by hand\n", report.leftover.c_str());
  return 0;
}

}  // namespace tool
