// The inventories and templates on disk: one folder per inventory under the data root's "Database"
// folder, one per template under "Database/Templates". There is no registry: the folders are the
// catalogue. This class lists them, turns a design into an inventory folder and a template folder,
// and deletes folders. Qt-free: the program and the command-line tool save designs the same way.
//
// Safety kept by every operation:
//   1. Nothing is written or deleted outside the Database folder; a folder to delete must lie
//      inside it.
//   2. Deleting never follows a symbolic link: the link goes, what it points to stays.
//   3. A design is checked before anything of it is written.
#pragma once

#include <string>
#include <vector>

#include "inventory/DesignModel.h"

namespace platform {
class UserMessages;
}

namespace inventory {

class InventoryDatabase;

// How a save under a name ended: saved, the overwrite question answered No (nothing written), or
// stopped by an error (its message shown).
enum class SaveOutcome { Saved, Declined, Failed };

class InventoryCatalogue {
 public:
  InventoryCatalogue(InventoryDatabase& data, platform::UserMessages& messages);

  // "Database" and "Database/Templates" under the data root, in their existing spelling, created
  // when missing.
  std::string DatabaseFolder() const;
  std::string TemplatesFolder() const;
  std::string InventoryFolderOf(const std::string& name) const;
  std::string TemplateFolderOf(const std::string& name) const;

  // The names of the sub-folders, sorted without regard to case; the templates folder is never
  // an inventory.
  std::vector<std::string> Inventories() const;
  std::vector<std::string> Templates() const;

  // Builds the inventory folder of that name from the design (asking before it overwrites one)
  // and saves the design as a template of the same name.
  SaveOutcome SaveDesignAsInventory(const std::string& name, inventory::DesignModel design);
  // Copies the design files of an inventory folder into the template folder of that name; true
  // when every copy succeeded.
  bool SaveDesignAsTemplate(const std::string& inventoryFolder, const std::string& name);
  // Copies source to target when target does not exist yet; otherwise a message and false.
  bool CopyFileIfAbsent(const std::string& source, const std::string& target);
  // Deletes a folder inside the Database folder with everything under it; true when the folder
  // itself was removed. A file that cannot be deleted is skipped without a message.
  bool DeleteFolderTree(const std::string& folder);

 private:
  bool WriteDesign(const std::string& folder, inventory::DesignModel& design);

  InventoryDatabase& data_;
  platform::UserMessages& messages_;
};

}  // namespace inventory
