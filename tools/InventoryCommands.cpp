// quillery-tool inventory ...: list, show, create and delete inventories and templates under a
// data root, through the same catalogue and definition code the program uses.
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "inventory/DesignPlacement.h"
#include "inventory/ElementKind.h"
#include "inventory/InventoryCatalogue.h"
#include "inventory/InventoryDatabase.h"
#include "inventory/InventoryName.h"
#include "inventory/NameRule.h"
#include "platform/PathResolver.h"
#include "platform/ProgramFolder.h"
#include "platform/UserMessages.h"
#include "platform/Win1252.h"
#include "tools/InventoryBackupCommands.h"
#include "tools/InventoryFolders.h"
#include "tools/InventoryTransferCommands.h"
#include "tools/TextCells.h"
#include "tools/ToolCommand.h"

namespace {

using inventory::DesignModel;
using inventory::DesignPlacement;

const char* kUsage =
    "inventory list DATA_DIR\n"
    "inventory show DATA_DIR NAME [--template]\n"
    "inventory create DATA_DIR NAME [--overwrite] --element KIND:NAME[:LENGTH][:LIST] ...\n"
    "    KIND: text money qty date time memo dropdown picture; LIST (drop-downs): empty days months years\n"
    "inventory delete DATA_DIR NAME [--template]\n"
    "inventory export DATA_DIR NAME [FILE] [--tsv] [--force]\n"
    "inventory import DATA_DIR NAME FILE [--pictures-from DIR] [--tsv]\n"
    "inventory backup DATA_DIR NAME FILE [--force]\n"
    "inventory restore DATA_DIR FILE [--as NAME] [--replace]";

int Usage() { return tool::Fail(std::string("usage: ") + kUsage); }

using tool::Catalogue;
using tool::DataRoot;
using tool::ExistingFolder;

int List(const std::vector<std::string>& args) {
  if (args.size() != 1) return Usage();
  auto root = DataRoot(args[0]);
  if (!root) return 1;
  Catalogue c(*root, false);
  for (const std::string& name : c.catalogue.Inventories()) std::printf("inventory %s\n", name.c_str());
  for (const std::string& name : c.catalogue.Templates()) std::printf("template %s\n", name.c_str());
  return 0;
}

// Runs action on the folder of the inventory (or, with --template, the template) that
// NAME [--template] after the data root names.
template <class Action>
int WithExistingFolder(const std::vector<std::string>& args, Action action) {
  // Three arguments are accepted only when the third is --template. The action borrows the
  // catalogue by reference, and that object lives only until this function returns.
  const bool isTemplate = args.size() == 3 && args[2] == "--template";
  if (args.size() != 2 && !isTemplate) return Usage();
  auto root = DataRoot(args[0]);
  if (!root) return 1;
  Catalogue c(*root, false);
  auto folder = ExistingFolder(c, args[1], isTemplate);
  if (!folder) return 1;
  return action(c, *folder);
}

int Show(const std::vector<std::string>& args) {
  return WithExistingFolder(args, [](Catalogue& c, const std::string& folder) {
    // The folder has to be connected before its definition is read, since the definition is
    // obtained from the same database object.
    if (!c.data.ConnectInventoryFolder(folder)) return tool::Fail("The folder " + folder + " cannot be connected.");
    inventory::InventoryDefinition definition = c.data.Definition(c.messages);
    definition.SelectDefinitionFile("InventoryDef.FF2");
    const std::optional<inventory::DefinitionRows> rows = definition.ReadDefinition();
    if (!rows) return 1;
    // The heading is printed only after the rows have been read, so a failed read leaves no
    // partial table on the output.
    std::printf("Type\tName\tLength\tXLoc\tYLoc\tWidth\tHeight\tTabOrder\n");
    for (const inventory::DefinitionRow& row : *rows)
      std::printf("%d\t%s\t%d\t%d\t%d\t%d\t%d\t%d\n", row.type,
                  tool::EscapeCell(platform::Win1252ToUtf8(row.name)).c_str(), row.length, row.xLoc, row.yLoc,
                  row.width, row.height, row.tabOrder);
    return 0;
  });
}

int Delete(const std::vector<std::string>& args) {
  return WithExistingFolder(args, [](Catalogue& c, const std::string& folder) {
    // The database is let go before its folder is deleted, so that the deletion does not run
    // against a connection still in use.
    c.data.ReleaseDatabase();
    // The count of messages before the deletion tells whether a failure has already been
    // explained. If it goes from 0 to 1, the exit code is enough; if it stays the same, the
    // general message is printed, so the user sees a reason in either case.
    const int shown = c.messages.Shown();
    if (!c.catalogue.DeleteFolderTree(folder))
      return c.messages.Shown() > shown ? 1 : tool::Fail("The folder " + folder + " could not be deleted completely.");
    return 0;
  });
}

// --- create ---

struct ElementSpec {
  int kind = 0;
  std::string name;  // Windows-1252
  // Left unset, the element keeps the length and width that placing it gave.
  std::optional<int> length;
};

// "dropdown" stands for the empty list at first; a LIST part then replaces the kind with one from
// kLists.
const std::map<std::string, int> kKinds = {
    {"text", inventory::ekText},
    {"money", inventory::ekMoney},
    {"qty", inventory::ekQuantity},
    {"date", inventory::ekDate},
    {"time", inventory::ekTime},
    {"memo", inventory::ekMemo},
    {"dropdown", inventory::ekDropDownEmpty},
    {"picture", inventory::ekPicture},
};

const std::map<std::string, int> kLists = {
    {"empty", inventory::ekDropDownEmpty},
    {"days", inventory::ekDropDownDays},
    {"months", inventory::ekDropDownMonths},
    {"years", inventory::ekDropDownYears},
};

// Empty parts are kept, unlike in a comma list: "text:" gives "text" and "". There is at least one
// part even for an empty text, so callers may read the first without checking.
std::vector<std::string> SplitColons(const std::string& text) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (size_t colon; (colon = text.find(':', start)) != std::string::npos; start = colon + 1)
    parts.push_back(text.substr(start, colon - start));
  parts.push_back(text.substr(start));
  return parts;
}

bool IsNumber(const std::string& text) {
  // Four digits at most, so std::stoi on an accepted text can neither throw nor overflow.
  return !text.empty() && text.size() <= 4 && text.find_first_not_of("0123456789") == std::string::npos;
}

// Reads KIND:NAME[:LENGTH][:LIST] as the setup dialog would take the name and length.
std::optional<ElementSpec> ReadElement(const std::string& text, std::string& problem) {
  const std::vector<std::string> parts = SplitColons(text);
  auto kind = kKinds.find(parts[0]);
  if (parts.size() < 2 || parts.size() > 4 || kind == kKinds.end()) {
    problem = "An element is KIND:NAME[:LENGTH][:LIST], not \"" + text + "\".";
    return std::nullopt;
  }
  ElementSpec spec{kind->second, "", std::nullopt};
  const std::string name = inventory::InventoryName::Trimmed(parts[1]);
  if (auto refused = inventory::InventoryName::CharacterProblem(name)) {
    // The first line of the refusal speaks of an inventory name, so it is replaced by one about
    // fields, and the rest is kept from its line break on. The refusal must therefore contain a
    // line break.
    problem = "This is not a valid field name." + refused->substr(refused->find('\n'));
    return std::nullopt;
  }
  if (name.empty() || name.size() > 30) {
    problem = "An element's name has 1 to 30 characters: \"" + name + "\".";
    return std::nullopt;
  }
  spec.name = name;
  // A length may stand only directly after the name, and a list only while the kind is still the
  // empty drop-down. "dropdown:Size:12:days" sets length 12 and then the days kind;
  // "dropdown:Size:days:12" is refused at "12", as is a second list after "days".
  for (size_t i = 2; i < parts.size(); ++i) {
    auto list = kLists.find(parts[i]);
    if (IsNumber(parts[i]) && i == 2 && !spec.length) {
      spec.length = std::stoi(parts[i]);
    } else if (list != kLists.end() && spec.kind == inventory::ekDropDownEmpty) {
      spec.kind = list->second;
    } else {
      problem = "\"" + parts[i] + "\" is neither a length nor a list of the element \"" + name + "\".";
      return std::nullopt;
    }
  }
  // Judged after the loop, because a LIST part may have changed the kind. A length of 0 passes
  // IsNumber and is refused here.
  const bool lengthAllowed = spec.kind == inventory::ekText || inventory::IsDropDownPlacingKind(spec.kind);
  if (spec.length && (!lengthAllowed || *spec.length < 1 || *spec.length > 80)) {
    problem = lengthAllowed ? "The length of \"" + name + "\" must be 1 to 80."
                            : "Only text and drop-down elements take a length: \"" + name + "\".";
    return std::nullopt;
  }
  return spec;
}

// The duplicate-name rule of the setup dialog: no two elements (the buttons included) share a
// name, whatever its letter case.
std::optional<std::string> DuplicateOf(const DesignModel& design, const std::string& name) {
  // Labels are left out of the comparison, so an element may have the same name as a label.
  for (const inventory::DesignItem& item : design.Items())
    if (item.kind != inventory::ekLabel && platform::SameNameNoCase(item.name, name))
      return "A field named \"" + item.name + "\" alread exists.\nDuplicate field names are not allowed.";
  return std::nullopt;
}

int ThisYear() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_year counts from 1900, so 124 stands for 2024.
  return local.tm_year + 1900;
}

// Places the elements one under another at the left, each with its label, as a person would,
// then the buttons in the corner of a form just large enough to hold them.
std::optional<DesignModel> LayOut(const std::vector<ElementSpec>& specs, std::string& problem) {
  constexpr int kLeft = 8;
  constexpr int kGap = 16;
  DesignModel design;
  DesignPlacement::StartBlankDesign(design);
  int y = 8;
  int right = 0;
  // Read once for the whole layout, so that elements placed around midnight on New Year's Eve
  // still get the same year.
  const int thisYear = ThisYear();
  for (const ElementSpec& spec : specs) {
    // The name is checked before the element is placed; afterwards the element would be found as
    // its own duplicate. Elements placed earlier in the loop are already in the design and count.
    if (auto duplicate = DuplicateOf(design, spec.name)) {
      problem = *duplicate;
      return std::nullopt;
    }
    const int element = DesignPlacement::PlaceElement(design, spec.kind, kLeft, y, thisYear);
    DesignPlacement::NameElement(design, element, spec.name);
    inventory::DesignItem& item = design.Item(element);
    if (spec.length) {
      item.length = *spec.length;
      // Each character takes 8.5 units, in whole numbers rounded down: length 10 gives 85 and
      // length 3 gives 25. Multiplying first keeps the half.
      item.width = *spec.length * 85 / 10;
    }
    // An element with a menu item takes up room down to the bottom of that menu. Without this the
    // next element would be laid over it, and the form's width allows for the menu in the same
    // way.
    int bottom = item.yLoc + item.height;
    if (item.menu >= 0) bottom = design.Item(item.menu).yLoc + design.Item(item.menu).height;
    right = std::max({right, item.xLoc + item.width, item.menu >= 0 ? kLeft + DesignPlacement::kMenuWidth : 0});
    // The next row starts below the gap, rounded up to a multiple of 8: a bottom of 29 gives 45,
    // which becomes 48.
    y = (bottom + kGap + 7) / 8 * 8;
  }
  // The form has a margin on both sides of the widest element but is never narrower than two
  // buttons and 40 units, which matters when the elements are narrow or there are none.
  const int width = std::max(right + 2 * kLeft, 2 * DesignPlacement::kButtonWidth + 40);
  DesignPlacement::PlaceButtons(design, width, y + 8 + 2 * DesignPlacement::kButtonHeight);
  return design;
}

int Create(const std::vector<std::string>& args) {
  // Parsing, the name check and the layout all come before the data root is opened, so a command
  // refused for its arguments never gets as far as the data folder.
  if (args.size() < 2) return Usage();
  bool overwrite = false;
  std::vector<ElementSpec> specs;
  for (size_t i = 2; i < args.size(); ++i) {
    if (args[i] == "--overwrite") {
      overwrite = true;
    } else if (args[i] == "--element" && i + 1 < args.size()) {
      std::string problem;
      // The index moves on to the element's text here, so the loop does not take that text for an
      // option.
      std::optional<ElementSpec> spec = ReadElement(args[++i], problem);
      if (!spec) return tool::Fail(problem);
      specs.push_back(*spec);
    } else {
      return Usage();
    }
  }
  if (auto problem = inventory::InventoryName::Problem(args[1])) return tool::Fail(*problem);
  std::string problem;
  std::optional<DesignModel> design = LayOut(specs, problem);
  if (!design) return tool::Fail(problem);
  // Only this command passes true for the data root; the others here use the default.
  auto root = DataRoot(args[0], true);
  if (!root) return 1;
  // The --overwrite choice goes into the catalogue when it is built, so it has to be known by now.
  // Without it, saving over an existing name comes back as Declined.
  Catalogue c(*root, overwrite);
  const std::string name = inventory::InventoryName::Trimmed(args[1]);
  switch (c.catalogue.SaveDesignAsInventory(name, *design)) {
    case inventory::SaveOutcome::Saved:
      return 0;
    case inventory::SaveOutcome::Declined:
      return tool::Fail("An inventory named \"" + name + "\" exists; give --overwrite to replace it.");
    case inventory::SaveOutcome::Failed:
      return 1;
  }
  // The three outcomes return above; this covers a value outside them, and counts it as a failure.
  return 1;
}

int RunInventory(const std::vector<std::string>& args) {
  // Export, import, backup and restore are handled by functions defined elsewhere, but they share
  // this family's usage text, so a change to their arguments has to be made in kUsage too.
  return tool::RunSubcommand(args,
                             {{"list", List},
                              {"show", Show},
                              {"create", Create},
                              {"delete", Delete},
                              {"export", tool::ExportInventory},
                              {"import", tool::ImportInventory},
                              {"backup", tool::InventoryBackupCommand},
                              {"restore", tool::InventoryRestoreCommand}},
                             kUsage);
}

const tool::CommandRegistrar registrar("inventory", kUsage, RunInventory);

}  // namespace
