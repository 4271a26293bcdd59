/*
 * Filters a folder's plain files by name and returns the remaining names in a fixed order. File
 * system errors go into error codes instead of exceptions, so a failure shortens the result and is
 * not reported.
 */
#include "records/ListFiles.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "platform/PathResolver.h"
#include "platform/Win1252.h"

namespace records {

namespace {

constexpr std::string_view kOwnFiles[] = {"FFSTRAN.CFG", "INVENTORY.FF2", "INVENTORYDEF.FF2",
                                          "IMAGES.FF2",  "WORDS.FF2",     "MATCH.FF2"};
// A commit journal lives beside the tables only while a commit is under way or after a crash.
constexpr std::string_view kJournalExtension = ".FF$";

// The length test comes first because a shorter name would wrap the subtraction and make substr
// throw.
bool EndsWithNoCase(std::string_view name, std::string_view ending) {
  return name.size() >= ending.size() && platform::SameNameNoCase(name.substr(name.size() - ending.size()), ending);
}

}  // namespace

bool ListFiles::IsListFile(std::string_view fileName) {
  for (std::string_view own : kOwnFiles)
    if (platform::SameNameNoCase(fileName, own)) return false;
  return !EndsWithNoCase(fileName, kJournalExtension);
}

std::vector<std::string> ListFiles::Of(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code error;
  // An error while stepping ends the loop, and the names gathered so far are still returned.
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    std::error_code kindError;
    if (!it->is_regular_file(kindError)) continue;
    std::string name = it->path().filename().string();
    if (IsListFile(name)) names.push_back(std::move(name));
  }
  std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    const std::string ua = platform::AnsiUpper(a), ub = platform::AnsiUpper(b);
    // Names equal but for case can coexist on a case-sensitive file system; the exact comparison
    // gives them a settled order.
    return ua != ub ? ua < ub : a < b;
  });
  return names;
}

}  // namespace records
