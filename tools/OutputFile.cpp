#include "tools/OutputFile.h"

#include <cctype>
#include <filesystem>
#include <system_error>

#include "platform/PathResolver.h"

namespace tool {

namespace {

namespace fs = std::filesystem;

std::string Folded(std::string path) {
  for (char& c : path) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return path;
}

// The absolute path with every link followed, a link that leads nowhere yet included: a file
// written through it would land where it points.
fs::path Resolved(const fs::path& path, int depth = 0) {
  fs::path out;
  std::error_code error;
  for (const fs::path& part : path) {
    out /= part;
    if (depth < 40 && fs::is_symlink(out, error)) {
      const fs::path target = fs::read_symlink(out, error);
      if (!error)
        out = Resolved((target.is_absolute() ? target : out.parent_path() / target).lexically_normal(), depth + 1);
    }
  }
  return out.lexically_normal();
}

std::string RealPath(const fs::path& path) { return Resolved(fs::absolute(path).lexically_normal()).string(); }

bool Within(const std::string& path, std::string folder) {
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  const std::string p = Folded(path);
  const std::string f = Folded(folder);
  return p == f || p.compare(0, f.size() + 1, f + "/") == 0;
}

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool IsEngineFileName(const std::string& path) {
  const std::string folded = Folded(path);
  return EndsWith(folded, ".ff2") || EndsWith(folded, ".ff$");
}

}  // namespace

std::optional<std::string> OutputFile::Problem(const std::string& dataRoot, const std::string& file, bool replace) {
  const fs::path target = fs::absolute(file).lexically_normal();
  std::error_code error;
  if (fs::is_directory(target, error)) return file + " is a folder; name the file to write";
  const std::string database = RealPath(platform::JoinPath(dataRoot, "Database"));
  // The file is written beside its name and renamed over it, so the name's folder decides where it
  // lands; where a link of that name leads is refused as well, for a later writer that follows it.
  const std::string named = (fs::path(RealPath(target.parent_path())) / target.filename()).string();
  for (const std::string& path : {named, RealPath(target)}) {
    if (Within(path, database))
      return file + " is inside the data folder's Database folder, where the inventories are kept; write it elsewhere";
    if (IsEngineFileName(path))
      return file + " is named like a table file or a journal of the database; choose another name";
  }
  if (fs::exists(fs::symlink_status(target, error)) && !replace) return file + " exists; add --force to replace it";
  return std::nullopt;
}

}  // namespace tool
