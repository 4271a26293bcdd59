/*
 * Gathers the table files of several folders into one exclusive lock request and, when that is not
 * granted, names the folder that is busy. The file list is taken once, at construction.
 */
#include "inventory/InventoryHold.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/PathResolver.h"

namespace inventory {

namespace {

std::vector<std::string> TablesOfAll(const std::vector<std::string>& folders) {
  std::vector<std::string> tables;
  for (const std::string& folder : folders)
    for (std::string& table : InventoryHold::TablesIn(folder)) tables.push_back(std::move(table));
  return tables;
}

}  // namespace

InventoryHold::InventoryHold(const std::vector<std::string>& folders, std::string kind)
    : folders_(folders), kind_(std::move(kind)), locks_(TablesOfAll(folders), TableFileLocks::Mode::kExclusive) {}

std::optional<std::string> InventoryHold::Refusal() const {
  if (Held()) return std::nullopt;
  // Relies on at least one busy file being listed whenever the hold was not granted.
  const std::string& busy = locks_.Busy().front();
  std::string name = platform::BaseName(busy);
  // The added "/" stops a folder from claiming a sibling's file: "/d/Tool/" does not match the
  // start of "/d/Tools/Inventory.FF2". Without a match the file's own name is used.
  for (const std::string& folder : folders_)
    if (busy.compare(0, folder.size() + 1, folder + "/") == 0) name = platform::BaseName(folder);
  return "The " + kind_ + " \"" + name + "\" is open in the program or another process (" + busy +
         "); close it there first.";
}

std::vector<std::string> InventoryHold::TablesIn(const std::string& folder) {
  std::vector<std::string> tables;
  std::error_code error;
  // The error-code overloads make a missing folder yield an empty list instead of an exception.
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    if (name.size() > 4 && platform::SameNameNoCase(name.substr(name.size() - 4), ".FF2"))
      tables.push_back(it->path().string());
  }
  return tables;
}

}  // namespace inventory
