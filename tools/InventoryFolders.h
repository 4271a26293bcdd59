// The data root and the inventory and template folders under it, as the inventory commands find
// them: through the program's own engine objects and catalogue, with its messages on standard
// error and its one question (overwrite?) answered by an option.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

#include "inventory/InventoryCatalogue.h"
#include "inventory/InventoryDatabase.h"
#include "platform/UserMessages.h"

namespace tool {

class ConsoleMessages : public platform::UserMessages {
 public:
  explicit ConsoleMessages(bool yes) : yes_(yes) {}
  void ShowMessage(const std::string& text) override {
    std::fprintf(stderr, "quillery-tool: %s\n", text.c_str());
    ++shown_;
  }
  bool AskYesNo(const std::string& title, const std::string& text) override {
    std::fprintf(stderr, "quillery-tool: %s %s (answered %s)\n", title.c_str(), text.c_str(), yes_ ? "Yes" : "No");
    return yes_;
  }
  // How many messages were shown: a failure that already said why needs no second line.
  int Shown() const { return shown_; }

 private:
  bool yes_;
  int shown_ = 0;
};

// The data root's engine and catalogue, as the program has them.
struct Catalogue {
  Catalogue(const std::string& root, bool yes) : data(root), messages(yes), catalogue(data, messages) {}
  inventory::InventoryDatabase data;
  ConsoleMessages messages;
  inventory::InventoryCatalogue catalogue;
};

// The data root as an absolute path (releasing the database makes it the current folder), with
// the restores a killed process left half done finished. Its layout is made when missing if
// create is set; otherwise a folder without "Database" is refused, and nothing is made in it.
// Nothing after the message when it fails.
std::optional<std::string> DataRoot(const std::string& dir, bool create = false);

// The inventory's or template's folder; nothing, after the message, for a name no chooser could
// show or one that names nothing.
std::optional<std::string> ExistingFolder(Catalogue& c, const std::string& name, bool isTemplate);

}  // namespace tool
