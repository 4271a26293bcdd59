#include "tools/InventoryFolders.h"

#include <filesystem>
#include <vector>

#include "inventory/InventoryName.h"
#include "platform/PathResolver.h"
#include "platform/ProgramFolder.h"
#include "tools/ToolCommand.h"

namespace tool {

std::optional<std::string> DataRoot(const std::string& dir) {
  std::string error;
  if (!platform::ProgramFolder::EnsureLayout(dir, &error)) {
    Fail(error);
    return std::nullopt;
  }
  return std::filesystem::absolute(dir).lexically_normal().string();
}

std::optional<std::string> ExistingFolder(Catalogue& c, const std::string& name, bool isTemplate) {
  if (auto problem = inventory::InventoryName::Problem(name)) {
    Fail(*problem);
    return std::nullopt;
  }
  const std::string trimmed = inventory::InventoryName::Trimmed(name);
  const std::vector<std::string> names = isTemplate ? c.catalogue.Templates() : c.catalogue.Inventories();
  for (const std::string& existing : names)
    if (platform::SameNameNoCase(existing, trimmed))
      return isTemplate ? c.catalogue.TemplateFolderOf(existing) : c.catalogue.InventoryFolderOf(existing);
  Fail(std::string("There is no ") + (isTemplate ? "template" : "inventory") + " named \"" + trimmed + "\".");
  return std::nullopt;
}

}  // namespace tool
