// File and folder names matched without regard to letter case.
//
// Inventories were kept on a file system that ignores case, and their files may be spelt in any
// case on disk ("INVENTORYDEF.FF2", "Images"). Every data path is built through ResolvePath so that
// the existing spelling is found and used; a missing entry keeps the spelling asked for, so two
// entries that differ only in case are never created side by side.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Where names are looked up. Without one, the machine's own folders are read; the database engine
// passes its file system, so its tests' in-memory folders resolve the same way.
struct NameSource {
  std::function<bool(const std::string& path)> exists;
  // The names in a folder (empty when it cannot be read).
  std::function<std::vector<std::string>(const std::string& folder)> list;
};

// True when two names are equal ignoring letter case (ASCII and the Latin letters of Windows-1252).
bool SameNameNoCase(std::string_view a, std::string_view b);

// The name of an entry of folder whose name equals name ignoring case; an exact match wins.
std::optional<std::string> FindEntryNoCase(const std::string& folder, std::string_view name);
std::optional<std::string> FindEntryNoCase(const std::string& folder, std::string_view name, const NameSource& source);

// Resolves every component of path to its existing spelling, as far as the components exist.
std::string ResolvePath(const std::string& path);
std::string ResolvePath(const std::string& path, const NameSource& source);

// folder + "/" + name, then resolved; folder may end with "/" or not.
std::string JoinPath(const std::string& folder, std::string_view name);
std::string JoinPath(const std::string& folder, std::string_view name, const NameSource& source);

// The last component of a path.
std::string BaseName(std::string_view path);

}  // namespace platform
