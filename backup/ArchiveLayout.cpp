/*
 * Translates between paths inside an archive and a part plus a bare file name, and holds the name
 * rules that go with it. PlaceOf takes an untrusted path apart and ArchivePath builds one from the
 * same prefixes. Refusals come back as sentences for the user, not as exceptions.
 */
#include "backup/ArchiveLayout.h"

#include "inventory/InventoryName.h"
#include "platform/PathResolver.h"

namespace backup {

namespace {

// substr stops at the end of the text, so a text shorter than the prefix simply compares unequal.
bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

bool EndsWithNoCase(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && platform::SameNameNoCase(text.substr(text.size() - suffix.size()), suffix);
}

// Compares whole steps between slashes: "a/../b" gives "a", then "..", and is true, while "a..b"
// is one step and is false. The <= lets the empty step after a final slash end the loop normally.
bool HasParentStep(std::string_view path) {
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string_view::npos) end = path.size();
    if (path.substr(start, end - start) == "..") return true;
    start = end + 1;
  }
  return false;
}

}  // namespace

std::string Quoted(std::string_view path) {
  std::string quoted = "\"";
  quoted += path;
  quoted += '"';
  return quoted;
}

bool IsPlainFileName(std::string_view name) {
  if (name.empty() || name.size() > 255 || name == "." || name == "..") return false;
  // Read as unsigned, so that UTF-8 bytes from 0x80 up do not turn negative and count as control
  // characters.
  for (unsigned char c : name)
    if (c < 0x20 || c == 0x7F || c == '/' || c == '\\') return false;
  return true;
}

bool IsEngineWorkFile(std::string_view name) {
  return platform::SameNameNoCase(name, "FFSTRAN.CFG") || EndsWithNoCase(name, ".FF$");
}

// Sets *problem only on refusal. "inventory/Images/a.png" becomes kImages with "a.png";
// "inventory/sub/a.txt" leaves "sub/a.txt", whose slash gets it refused.
std::optional<EntryPlace> PlaceOf(std::string_view path, std::string* problem) {
  auto refuse = [&](const std::string& why) -> std::optional<EntryPlace> {
    *problem = "the archive entry " + Quoted(path) + " " + why;
    return std::nullopt;
  };
  if (StartsWith(path, "/")) return refuse("is an absolute path");
  if (HasParentStep(path)) return refuse("would leave the data folder");
  Part part;
  std::string_view name;
  // Must be tested before the inventory prefix, which also matches every picture path and would
  // leave "Images/a.png", a name with a slash.
  if (StartsWith(path, kImagesPrefix)) {
    part = Part::kImages;
    name = path.substr(std::string_view(kImagesPrefix).size());
  } else if (StartsWith(path, kInventoryPrefix)) {
    part = Part::kInventory;
    name = path.substr(std::string_view(kInventoryPrefix).size());
  } else if (StartsWith(path, kTemplatePrefix)) {
    part = Part::kTemplate;
    name = path.substr(std::string_view(kTemplatePrefix).size());
  } else {
    return refuse("is not a file of an inventory backup");
  }
  if (!IsPlainFileName(name)) return refuse("is not a file of an inventory backup");
  if (IsEngineWorkFile(name)) return refuse("is a work file of the database engine, which a backup never holds");
  return EntryPlace{part, std::string(name)};
}

std::string ArchivePath(Part part, std::string_view fileName) {
  switch (part) {
    case Part::kImages:
      return kImagesPrefix + std::string(fileName);
    case Part::kTemplate:
      return kTemplatePrefix + std::string(fileName);
    case Part::kInventory:
      break;
  }
  return kInventoryPrefix + std::string(fileName);
}

// Blanks at the ends are refused, not cut off, so the name that passes is exactly the one the
// caller goes on to use.
std::optional<std::string> InventoryNameProblem(std::string_view name) {
  // The program's own name rule decides; an archive adds only that its name is stored trimmed.
  using inventory::InventoryName;
  const std::string quoted = "the inventory name \"" + std::string(name) + "\"";
  if (name.empty()) return "an inventory name cannot be empty";
  if (name.size() > static_cast<size_t>(InventoryName::kMaxLength))
    return quoted + " is longer than " + std::to_string(InventoryName::kMaxLength) + " characters";
  if (InventoryName::Trimmed(name) != name) return quoted + " starts or ends with a blank";
  if (auto refused = InventoryName::FirstRefusedByte(name))
    return quoted + " holds \"" + std::string(1, *refused) + "\", which is not allowed";
  if (InventoryName::IsReserved(name)) return "\"Templates\" is the templates folder, not an inventory";
  return std::nullopt;
}

}  // namespace backup
