/*
 * Manages the inventories and templates kept as folders under the program's Database folder: it
 * lists them, saves a design as a new or overwritten inventory, and deletes whole folders. A save
 * checks name and design, prepares the folder, writes the definition and builds the tables through
 * WriteDesign, then copies the result into a template of the same name. Problems met on the way
 * are mostly shown through messages_, and the caller gets only an outcome. Overwriting and
 * deleting both ask InventoryHold first and stop if it refuses.
 */
#include "inventory/InventoryCatalogue.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "inventory/DatabaseErrors.h"
#include "inventory/DesignCheck.h"
#include "inventory/InventoryDatabase.h"
#include "inventory/InventoryHold.h"
#include "inventory/InventoryName.h"
#include "platform/PathResolver.h"
#include "platform/UserMessages.h"
#include "platform/Win1252.h"

namespace inventory {

namespace fs = std::filesystem;

namespace {

constexpr const char* kDefinitionFile = "InventoryDef.ff2";

// Makes one level only, so the parent must exist. A folder that is already there is no error, and
// a failure shows up only when the folder is used.
void MakeFolder(const std::string& folder) {
  std::error_code ignored;
  fs::create_directory(folder, ignored);
}

// A folder a save cannot do without; false after the message when it cannot be made.
bool MakeNeededFolder(const std::string& folder, platform::UserMessages& messages) {
  std::error_code ec;
  fs::create_directory(folder, ec);
  // ec stays clear when the folder already exists, so that counts as success.
  if (!ec) return true;
  messages.ShowMessage("Cannot create the folder " + folder + ": " + ec.message() + ".");
  return false;
}

bool IsRealFolder(const fs::path& path) {
  std::error_code ec;
  // symlink_status does not follow links, so a link to a folder is not a real folder. RemoveTree
  // relies on this to stay out of whatever a link points to.
  return fs::is_directory(fs::symlink_status(path, ec));
}

std::vector<std::string> SubFolders(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_directory(ec)) names.push_back(it->path().filename().string());
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    const std::string ua = platform::AnsiUpper(a), ub = platform::AnsiUpper(b);
    // Names that differ only in case fall back to byte order, so the sorted order does not depend
    // on the order the directory was read in.
    return ua != ub ? ua < ub : a < b;
  });
  return names;
}

void DeleteFileNoCase(const std::string& folder, const std::string& name) {
  // Looks up the spelling on disk first, since the file system may tell "words.ff2" from
  // "Words.ff2".
  if (auto existing = platform::FindEntryNoCase(folder, name)) {
    std::error_code ignored;
    fs::remove(fs::path(folder) / *existing, ignored);
  }
}

// Removes what path names; a sub-folder with everything in it, a link as a link.
bool RemoveTree(const fs::path& path) {
  std::error_code ec;
  if (IsRealFolder(path)) {
    // Results for the children can be ignored: a child that stays makes the remove of its folder
    // fail below, and so on up to the top, which then returns false.
    for (fs::directory_iterator it(path, ec), end; !ec && it != end; it.increment(ec)) RemoveTree(it->path());
  }
  return fs::remove(path, ec) && !ec;
}

// True when path lies strictly inside folder, both taken as the file system resolves them (the
// last component of path itself is not followed).
bool IsInside(const fs::path& path, const fs::path& folder) {
  std::error_code ec;
  // Only the parent is resolved, so a link is judged by where it lies and not by where it leads.
  const fs::path parent = fs::weakly_canonical(fs::absolute(path, ec).parent_path(), ec);
  if (ec) return false;
  const fs::path base = fs::weakly_canonical(folder, ec);
  if (ec) return false;
  const fs::path name = fs::path(path).filename();
  // These names do not denote an entry of the parent; "Database/.." would otherwise pass as
  // something inside Database. A path with a trailing slash has an empty file name and is refused
  // too.
  if (name.empty() || name == "." || name == "..") return false;
  const fs::path full = parent / name;
  // Compares whole components, so /p/Database2 is not inside /p/Database. For /p/Database/Tools
  // the base runs out while "Tools" is left, which gives true; for /p/Database itself nothing is
  // left, which gives false.
  auto [b, f] = std::mismatch(base.begin(), base.end(), full.begin(), full.end());
  return b == base.end() && f != full.end();
}

}  // namespace

InventoryCatalogue::InventoryCatalogue(InventoryDatabase& data, platform::UserMessages& messages)
    : data_(data), messages_(messages) {}

std::string InventoryCatalogue::DatabaseFolder() const {
  // Asking for the path also creates the folder, so callers can list it or add to it at once.
  // TemplatesFolder depends on this, because MakeFolder does not create parents.
  const std::string folder = platform::JoinPath(data_.ProgramFolder(), "Database");
  MakeFolder(folder);
  return folder;
}

std::string InventoryCatalogue::TemplatesFolder() const {
  const std::string folder = platform::JoinPath(DatabaseFolder(), "Templates");
  MakeFolder(folder);
  return folder;
}

std::string InventoryCatalogue::InventoryFolderOf(const std::string& name) const {
  return platform::JoinPath(DatabaseFolder(), name);
}

std::string InventoryCatalogue::TemplateFolderOf(const std::string& name) const {
  return platform::JoinPath(TemplatesFolder(), name);
}

std::vector<std::string> InventoryCatalogue::Inventories() const {
  // Templates lies in the same folder as the inventories, so it has to be taken out of the list.
  std::vector<std::string> names = SubFolders(DatabaseFolder());
  // A hidden folder (a restore's work folder) is never an inventory: no inventory name has a full stop.
  std::erase_if(names, [](const std::string& name) {
    return platform::SameNameNoCase(name, "Templates") || name.rfind('.', 0) == 0;
  });
  return names;
}

std::vector<std::string> InventoryCatalogue::Templates() const { return SubFolders(TemplatesFolder()); }

// The design is taken by value because WriteDesign changes its tab orders, and the caller's copy
// must stay as it was. Both checks run before the disk is touched, and Declined is returned only
// when the user answers no to overwriting.
SaveOutcome InventoryCatalogue::SaveDesignAsInventory(const std::string& name, inventory::DesignModel design) {
  if (auto problem = InventoryName::Problem(name)) {
    messages_.ShowMessage(*problem);
    return SaveOutcome::Failed;
  }
  if (auto problem = inventory::DesignCheck::Problem(design)) {
    messages_.ShowMessage(*problem);
    return SaveOutcome::Failed;
  }
  const std::string folder = InventoryFolderOf(name);
  if (fs::exists(folder)) {
    if (!messages_.AskYesNo("Are You Sure?",
                            "You are about to overwrite\na current inventory named " + name + "\nDo Wish to Continue?"))
      return SaveOutcome::Declined;
    // Let go before the tables are built: this process's own engine must be able to lock them.
    if (auto refusal = InventoryHold({folder}).Refusal()) {
      messages_.ShowMessage(*refusal);
      return SaveOutcome::Failed;
    }
    // The old word index would find the new records under the old records' words.
    for (const char* table : {"Words.ff2", "Match.ff2"}) DeleteFileNoCase(folder, table);
  } else if (!MakeNeededFolder(folder, messages_)) {
    return SaveOutcome::Failed;
  }
  // Also runs for a folder just made, where it finds nothing. WriteDesign then creates the
  // definition afresh.
  DeleteFileNoCase(folder, kDefinitionFile);
  // Every picture stored later is copied into it.
  if (design.HasPicture() && !platform::FindEntryNoCase(folder, "Images") &&
      !MakeNeededFolder(folder + "/Images", messages_))
    return SaveOutcome::Failed;
  if (!WriteDesign(folder, design)) return SaveOutcome::Failed;
  // The result is not used: by now the inventory itself is complete, so a file that could not be
  // copied to the template is reported but does not turn the save into a failure.
  SaveDesignAsTemplate(folder, name);
  return SaveOutcome::Saved;
}

bool InventoryCatalogue::WriteDesign(const std::string& folder, inventory::DesignModel& design) {
  inventory::InventoryDefinition definition = data_.Definition(messages_);
  definition.SelectDefinitionFile(kDefinitionFile);
  // The folder must be connected before the definition table is created, as that table belongs in
  // it.
  if (!data_.ConnectInventoryFolder(folder)) return false;
  if (!inventory::WithoutDatabaseError([&] { definition.CreateDefinitionTable(); })) {
    messages_.ShowMessage("Error Cannot Build Design Table.");
    return false;
  }
  if (!inventory::WithoutDatabaseError([&] { definition.OpenDefinitionTable(); })) {
    messages_.ShowMessage("Error Cannot open Design Table.");
    return false;
  }
  definition.EmptyDefinitionTable();
  // Both steps change the items, so they must come before the loop turns them into rows.
  design.AssignButtonTabOrders();
  design.CopyLabelTabOrders();
  for (int i = 0; i < design.Count(); ++i) definition.WriteDefinitionRow(design.RowOf(i), design.Item(i).listItems);
  // The definition is written in full and closed before the Inventory table is built from the
  // design.
  definition.CloseDefinitionTable();
  if (!definition.BuildInventoryTable()) {
    messages_.ShowMessage("Error Building Inventory Table.");
    return false;
  }
  return true;
}

bool InventoryCatalogue::SaveDesignAsTemplate(const std::string& inventoryFolder, const std::string& name) {
  // The files are copied directly from disk below, so tables no longer in use are closed first.
  data_.ffsInventory.CloseInactiveTables();
  const std::string templateFolder = TemplateFolderOf(name);
  MakeFolder(templateFolder);
  DeleteFileNoCase(templateFolder, kDefinitionFile);
  bool allCopied = true;
  std::error_code ec;
  for (fs::directory_iterator it(inventoryFolder, ec), end; !ec && it != end; it.increment(ec)) {
    // Leaves out sub-folders such as Images, and links.
    if (!fs::is_regular_file(it->symlink_status(ec))) continue;
    const std::string file = it->path().filename().string();
    const std::string upper = platform::AnsiUpper(file);
    // The records and picture rows stay behind; a template carries the design, not the data.
    // Comparing in upper case catches any spelling on disk.
    if (upper == "FFSTRAN.CFG" || upper == "INVENTORY.FF2" || upper == "IMAGES.FF2") continue;
    // The copy stands to the left of &&, so the remaining files are still tried after one has
    // failed.
    allCopied = CopyFileIfAbsent(it->path().string(), templateFolder + "/" + file) && allCopied;
  }
  return allCopied;
}

bool InventoryCatalogue::CopyFileIfAbsent(const std::string& source, const std::string& target) {
  std::error_code ec;
  if (!fs::exists(source, ec)) {
    messages_.ShowMessage("File " + source + " does not exist.");
    return false;
  }
  // symlink_status also finds a link whose target is missing, and the second test finds the same
  // name in another case.
  if (fs::exists(fs::symlink_status(target, ec)) ||
      platform::FindEntryNoCase(fs::path(target).parent_path().string(), fs::path(target).filename().string())) {
    messages_.ShowMessage("File " + target + " already exists.");
    return false;
  }
  // With copy_options::none an existing target is an error, so a file that appears after the test
  // above is not overwritten.
  if (fs::copy_file(source, target, fs::copy_options::none, ec) && !ec) return true;
  messages_.ShowMessage("File " + source + " could not be copied to " + target + ".");
  return false;
}

bool InventoryCatalogue::DeleteFolderTree(const std::string& folder) {
  // Must come before anything else, since the removal is recursive. The test is strict, so the
  // Database folder itself is refused.
  if (!IsInside(folder, DatabaseFolder())) {
    messages_.ShowMessage("The folder " + folder + " is not inside the Database folder; it was not deleted.");
    return false;
  }
  // Kept until the folder is gone, so nobody opens a table of it meanwhile.
  InventoryHold hold({folder}, IsInside(folder, TemplatesFolder()) ? "template" : "inventory");
  if (auto refusal = hold.Refusal()) {
    messages_.ShowMessage(*refusal);
    return false;
  }
  // False means that something could not be removed; no message is shown for it here, and part of
  // the folder may already be gone.
  return RemoveTree(folder);
}

}  // namespace inventory
