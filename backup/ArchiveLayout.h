// Where a backup puts each file inside its archive, and what a restore accepts there.
//
// An archive holds the inventory's plain files under "inventory/", its pictures under
// "inventory/Images/", its template's files under "template/", and the manifest. The inventory's
// name lives only in the manifest, so the same archive can be restored under another name.
// Anything else is refused: a restore never writes outside the folders it creates.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace backup {

inline constexpr const char* kManifestEntry = "quillery-backup.manifest";
inline constexpr const char* kInventoryPrefix = "inventory/";
inline constexpr const char* kImagesPrefix = "inventory/Images/";
inline constexpr const char* kTemplatePrefix = "template/";
inline constexpr const char* kImagesFolderEntry = "inventory/Images";
inline constexpr const char* kDefinitionFile = "InventoryDef.ff2";
inline constexpr const char* kImagesFolder = "Images";

// Bounds a hostile archive cannot talk a restore past.
inline constexpr uint64_t kMaxFileBytes = uint64_t{16} << 30;
inline constexpr uint64_t kMaxTotalBytes = uint64_t{256} << 30;
inline constexpr uint64_t kMaxManifestBytes = uint64_t{32} << 20;
inline constexpr size_t kMaxEntries = 200000;

enum class Part { kInventory, kImages, kTemplate };

struct EntryPlace {
  Part part;
  std::string fileName;
};

// The place of an archive path, or nullopt with *problem set to a sentence naming the path.
std::optional<EntryPlace> PlaceOf(std::string_view path, std::string* problem);

// A path in double quotes, as messages name entries.
std::string Quoted(std::string_view path);

// The archive path of a file of one part.
std::string ArchivePath(Part part, std::string_view fileName);

// True for a file name a backup may carry: not empty, not "." or "..", no "/" or "\", no
// control characters, at most 255 bytes.
bool IsPlainFileName(std::string_view name);

// The engine keeps these beside the tables while it works; they belong to that moment only and
// are never carried (a commit journal names the files it writes, so one from an archive could
// reach outside the folder).
bool IsEngineWorkFile(std::string_view name);

// The name of an inventory as the program accepts it: 1 to 30 characters of letters A-Z and a-z,
// digits, blank, "-" and "_", without leading or trailing blanks, and not the templates folder.
// nullopt when valid, else the reason.
std::optional<std::string> InventoryNameProblem(std::string_view name);

}  // namespace backup
