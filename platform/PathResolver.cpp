/*
 * Finds how a path is really spelt by walking it component by component: each one is tried as
 * given, then compared with the folder's entries after case folding, and kept as asked for when
 * nothing matches. The overloads without a NameSource run the same code over the machine's own
 * folders. Folding goes through Windows-1252, so two names that differ in the case of a letter
 * outside that code page count as different.
 */
#include "platform/PathResolver.h"

#include <dirent.h>
#include <sys/stat.h>

#include <memory>

#include "platform/Win1252.h"

namespace platform {

namespace {

// Case-folds a UTF-8 name for comparison: characters that fit Windows-1252 are upper-cased by its
// table; a name with other characters is compared as it is.
std::string FoldName(std::string_view name) {
  if (auto bytes = Utf8ToWin1252(name)) return AnsiUpper(*bytes);
  return std::string(name);
}

// lstat does not follow links, so a symbolic link whose target is gone still counts as an existing
// name.
bool Exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

std::vector<std::string> List(const std::string& folder) {
  std::vector<std::string> names;
  // The deleter closes the folder on every way out and is not run for a null handle, so a failed
  // opendir needs no extra care.
  std::unique_ptr<DIR, int (*)(DIR*)> handle(::opendir(folder.c_str()), &::closedir);
  if (!handle) return names;
  while (const dirent* entry = ::readdir(handle.get())) {
    std::string_view entryName(entry->d_name);
    if (entryName != "." && entryName != "..") names.emplace_back(entryName);
  }
  return names;
}

const NameSource& MachineNames() {
  static const NameSource source{Exists, List};
  return source;
}

}  // namespace

bool SameNameNoCase(std::string_view a, std::string_view b) {
  // Most names are plain ASCII: compare them in place, without building folded copies.
  bool ascii = true;
  if (a.size() == b.size()) {
    bool same = true;
    // Setting bit 0x20 turns 'A' (0x41) into 'a' (0x61). The letter range is checked too, because
    // '@' (0x40) and '`' (0x60) also differ in just that bit. A mismatch does not stop the scan:
    // the result counts only if both names prove to be ASCII throughout.
    for (size_t i = 0; i < a.size() && ascii; ++i) {
      unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
      if (x >= 0x80 || y >= 0x80)
        ascii = false;
      else if (same && x != y && ((x | 0x20) != (y | 0x20) || (x | 0x20) < 'a' || (x | 0x20) > 'z'))
        same = false;
    }
    if (ascii) return same;
  } else {
    for (char c : a) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    for (char c : b) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
    if (ascii) return false;
  }
  return FoldName(a) == FoldName(b);
}

std::optional<std::string> FindEntryNoCase(const std::string& folder, std::string_view name) {
  return FindEntryNoCase(folder, name, MachineNames());
}

std::optional<std::string> FindEntryNoCase(const std::string& folder, std::string_view name, const NameSource& source) {
  std::string dir = folder.empty() ? "." : folder;
  // For the root the folder part becomes empty, giving "/name" instead of "//name".
  if (source.exists((dir == "/" ? "" : dir) + "/" + std::string(name))) return std::string(name);
  const std::string wanted = FoldName(name);
  // If several entries match, the first one listed is returned, so the source's order decides.
  for (const std::string& entry : source.list(dir))
    if (FoldName(entry) == wanted) return entry;
  return std::nullopt;
}

std::string ResolvePath(const std::string& path) { return ResolvePath(path, MachineNames()); }

std::string ResolvePath(const std::string& path, const NameSource& source) {
  if (path.empty()) return path;
  std::string resolved = path[0] == '/' ? "/" : "";
  size_t pos = 0;
  bool stillExists = true;
  // The last component ends at path.size(), which sets pos one past it and ends the loop.
  while (pos <= path.size()) {
    size_t slash = path.find('/', pos);
    if (slash == std::string::npos) slash = path.size();
    std::string_view part(path.data() + pos, slash - pos);
    pos = slash + 1;
    if (part.empty()) continue;
    std::string component(part);
    // "." and ".." are copied without a lookup. After the first missing component nothing below it
    // can exist, so the rest keeps its spelling.
    if (stillExists && part != "." && part != "..") {
      std::string parent = resolved.empty() ? "." : resolved;
      if (auto found = FindEntryNoCase(parent, part, source))
        component = *found;
      else
        stillExists = false;
    }
    if (!resolved.empty() && resolved.back() != '/') resolved += '/';
    resolved += component;
  }
  // A closing "/" is kept. resolved cannot be empty here: such a path either starts with "/" or
  // has a component.
  if (path.size() > 1 && path.back() == '/' && resolved.back() != '/') resolved += '/';
  return resolved;
}

std::string JoinPath(const std::string& folder, std::string_view name) {
  return JoinPath(folder, name, MachineNames());
}

std::string JoinPath(const std::string& folder, std::string_view name, const NameSource& source) {
  std::string joined = folder;
  if (!joined.empty() && joined.back() != '/') joined += '/';
  joined += name;
  return ResolvePath(joined, source);
}

// "a/b/" gives "b", while "/" gives an empty name.
std::string BaseName(std::string_view path) {
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace platform
