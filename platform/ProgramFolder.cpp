/*
 * Picks the data root, remembers it for the run and makes the folders below it. Choose looks only
 * at the sources it is handed, so the environment is read in FromEnvironment alone. Set stores the
 * root in one static string that the folder getters read; before that it is empty and their paths
 * are relative.
 */
#include "platform/ProgramFolder.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "platform/PathResolver.h"

namespace platform {

namespace {

std::string& Root() {
  static std::string root;
  return root;
}

// The length check keeps "/" itself from becoming empty.
std::string WithoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// stat follows links, so a link to a folder is accepted as a folder.
bool MakeFolder(const std::string& path, std::string* error) {
  struct stat st;
  if (::stat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return true;
    if (error) *error = "Not a folder: " + path;
    return false;
  }
  if (::mkdir(path.c_str(), 0777) == 0) return true;
  if (error) *error = "Cannot create folder " + path + ": " + std::strerror(errno);
  return false;
}

bool MakeFolders(const std::string& path, std::string* error) {
  // Starting at index 1 skips the leading "/": for "/a/b" this makes "/a", and the last call makes
  // "/a/b".
  for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
    if (!MakeFolder(path.substr(0, slash), error)) return false;
  return MakeFolder(path, error);
}

std::string Env(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

}  // namespace

std::string ProgramFolder::Choose(const ProgramFolderSources& sources) {
  // The first usable argument wins; a "--data-dir" with nothing after it is passed over.
  for (size_t i = 0; i < sources.args.size(); ++i) {
    const std::string& arg = sources.args[i];
    if (arg == "--data-dir" && i + 1 < sources.args.size()) return WithoutTrailingSlash(sources.args[i + 1]);
    // 11 is the length of "--data-dir=".
    if (arg.rfind("--data-dir=", 0) == 0) return WithoutTrailingSlash(arg.substr(11));
  }
  if (!sources.dataDirVariable.empty()) return WithoutTrailingSlash(sources.dataDirVariable);
  if (!sources.xdgDataHome.empty()) return WithoutTrailingSlash(sources.xdgDataHome) + "/quillery";
  return WithoutTrailingSlash(sources.home.empty() ? "." : sources.home) + "/.local/share/quillery";
}

ProgramFolderSources ProgramFolder::FromEnvironment(const std::vector<std::string>& args) {
  return {args, Env("QUILLERY_DATA_DIR"), Env("XDG_DATA_HOME"), Env("HOME")};
}

bool ProgramFolder::EnsureLayout(const std::string& root, std::string* error) {
  if (!MakeFolders(root, error)) return false;
  std::string database = JoinPath(root, "Database");
  if (!MakeFolder(database, error)) return false;
  return MakeFolder(JoinPath(database, "Templates"), error);
}

const std::string& ProgramFolder::Get() { return Root(); }

void ProgramFolder::Set(const std::string& root) { Root() = WithoutTrailingSlash(root); }

// Resolved against the disk on each call, so the result follows the spelling present at that
// moment.
std::string ProgramFolder::DatabaseFolder() { return JoinPath(Root(), "Database"); }

std::string ProgramFolder::TemplatesFolder() { return JoinPath(DatabaseFolder(), "Templates"); }

}  // namespace platform
