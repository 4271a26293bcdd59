/*
 * Turns a data folder argument into a checked absolute root, and a typed name into the folder of
 * an existing inventory or template. DataRoot comes first: a Catalogue is built on the root it
 * returns, and ExistingFolder searches that Catalogue. Both print the reason through Fail before
 * returning nothing, so the caller only has to pass on a failing exit code.
 */
#include "tools/InventoryFolders.h"

#include <filesystem>
#include <vector>

#include "backup/RestoreStaging.h"
#include "inventory/InventoryName.h"
#include "platform/PathResolver.h"
#include "platform/ProgramFolder.h"
#include "tools/ToolCommand.h"

namespace tool {

std::optional<std::string> DataRoot(const std::string& dir, bool create) {
  std::string error;
  if (create && !platform::ProgramFolder::EnsureLayout(dir, &error)) {
    Fail(error);
    return std::nullopt;
  }
  const std::string root = std::filesystem::absolute(dir).lexically_normal().string();
  const std::string database = platform::JoinPath(root, "Database");
  if (!std::filesystem::is_directory(database)) {
    Fail(dir + " is not a data folder: it holds no Database folder.");
    return std::nullopt;
  }
  backup::FinishInterruptedRestores(database);
  return root;
}

std::optional<std::string> ExistingFolder(Catalogue& c, const std::string& name, bool isTemplate) {
  if (auto problem = inventory::InventoryName::Problem(name)) {
    Fail(*problem);
    return std::nullopt;
  }
  const std::string trimmed = inventory::InventoryName::Trimmed(name);
  const std::vector<std::string> names = isTemplate ? c.catalogue.Templates() : c.catalogue.Inventories();
  // The folder is looked up by the catalogue's own spelling, not the typed one: "parts" finds an
  // inventory listed as "Parts".
  for (const std::string& existing : names)
    if (platform::SameNameNoCase(existing, trimmed))
      return isTemplate ? c.catalogue.TemplateFolderOf(existing) : c.catalogue.InventoryFolderOf(existing);
  Fail(std::string("There is no ") + (isTemplate ? "template" : "inventory") + " named \"" + trimmed + "\".");
  return std::nullopt;
}

}  // namespace tool
