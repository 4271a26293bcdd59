/*
 * Proves a backup archive whole and consistent before anything is restored from it, without
 * writing to disk. CheckArchive walks the entries once: CheckEntryHeader judges each header,
 * ReadEntryData hashes the contents, and the size and sum are kept by path. When the walk is over,
 * CheckAgainstManifest compares those results with the manifest, so the manifest may stand
 * anywhere in the archive. The first problem found throws a BackupError, and a returned
 * CheckedArchive means that all checks passed.
 */
#include "backup/ArchiveCheck.h"

#include <map>
#include <set>
#include <utility>
#include <vector>

#include "backup/BackupError.h"
#include "platform/PathResolver.h"
#include "platform/Win1252.h"

namespace backup {

namespace {

// Needs an entry that CheckEntryHeader has accepted: the cast relies on a size that is not
// negative. The limit is tested before reading because the whole text is held in memory.
std::string ReadManifest(ArchiveReader& reader, const ArchiveReader::Entry& entry) {
  if (uint64_t(entry.size) > kMaxManifestBytes) throw BackupError("the archive's manifest is too large");
  std::string text;
  Sha256 unused;
  ReadEntryData(reader, unused, [&](const char* data, size_t size) { text.append(data, size); });
  return text;
}

// What was really read from an entry, as opposed to what its header or the manifest claims.
struct Seen {
  uint64_t size;
  std::string sha256;
};

// Compares both ways: a listed file must have been read with the same size and sum, and a file
// that was read must be listed. It also fills in the flags of checked.
void CheckAgainstManifest(const Manifest& manifest, std::map<std::string, Seen>& seen, CheckedArchive& checked) {
  if (auto problem = InventoryNameProblem(manifest.name)) throw BackupError("the archive's manifest: " + *problem);
  // Folder entries are refused in the archive itself, so this list is the only sign of a pictures'
  // folder that is empty.
  for (const std::string& folder : manifest.folders) {
    if (folder != kImagesFolderEntry) throw BackupError("the manifest names an unknown folder " + Quoted(folder));
    checked.hasImagesFolder = true;
  }
  std::set<std::string> listed;
  // The data folder's names ignore letter case: two such names would land on one file.
  std::map<std::pair<Part, std::string>, std::string> byFoldedName;
  bool hasDefinition = false;
  for (const ManifestFile& file : manifest.files) {
    std::string problem;
    auto place = PlaceOf(file.path, &problem);
    if (!place) throw BackupError(problem);
    if (!listed.insert(file.path).second) throw BackupError("the manifest lists " + Quoted(file.path) + " twice");
    // The part belongs to the key, so equal names in different parts do not clash. "Photo.jpg" and
    // "PHOTO.JPG" in one part fold to the same key; emplace then keeps the first, and the message
    // can name both.
    auto [other, added] = byFoldedName.emplace(std::pair(place->part, platform::AnsiUpper(place->fileName)), file.path);
    if (!added)
      throw BackupError("the archive holds " + Quoted(other->second) + " and " + Quoted(file.path) +
                        ", names that differ only in letter case");
    // A restored file of that name would take the place where the folder has to be created.
    if (place->part == Part::kInventory && platform::SameNameNoCase(place->fileName, kImagesFolder))
      throw BackupError("the archive entry " + Quoted(file.path) + " is a file where the pictures' folder belongs");
    auto it = seen.find(file.path);
    if (it == seen.end())
      throw BackupError(Quoted(file.path) + " is listed in the manifest but missing from the archive");
    if (it->second.size != file.size || it->second.sha256 != file.sha256)
      throw BackupError("the SHA-256 sum of " + Quoted(file.path) +
                        " does not match the manifest: the archive is damaged");
    if (place->part == Part::kInventory && platform::SameNameNoCase(place->fileName, kDefinitionFile))
      hasDefinition = true;
    if (place->part == Part::kTemplate) checked.hasTemplate = true;
    // A picture implies its folder, even if the manifest does not list the folder.
    if (place->part == Part::kImages) checked.hasImagesFolder = true;
  }
  for (const auto& [path, unused] : seen)
    if (!listed.count(path)) throw BackupError("the archive entry " + Quoted(path) + " is not listed in its manifest");
  if (!hasDefinition) throw BackupError("the archive holds no inventory definition (InventoryDef.ff2)");
}

}  // namespace

// Returns the place of a data file, or nullopt for the manifest; nullopt is not a failure, as
// failures throw. It looks at the header alone, so a bad entry is refused before its data is read.
std::optional<EntryPlace> CheckEntryHeader(const ArchiveReader::Entry& entry) {
  if (!entry.hasPath || entry.path.empty()) throw BackupError("an archive entry has no name");
  if (entry.path == kManifestEntry) {
    if (entry.kind != ArchiveReader::Kind::kFile || !entry.sizeKnown || entry.size < 0)
      throw BackupError("the archive's manifest is not a plain file");
    return std::nullopt;
  }
  std::string problem;
  auto place = PlaceOf(entry.path, &problem);
  if (!place) throw BackupError(problem);
  std::string name = "the archive entry " + Quoted(entry.path);
  // Only plain files get past this switch.
  switch (entry.kind) {
    case ArchiveReader::Kind::kFile:
      break;
    case ArchiveReader::Kind::kHardLink:
      throw BackupError(name + " is a hard link");
    case ArchiveReader::Kind::kSymbolicLink:
      throw BackupError(name + " is a symbolic link");
    case ArchiveReader::Kind::kFolder:
      throw BackupError(name + " is a folder");
    case ArchiveReader::Kind::kOther:
      throw BackupError(name + " is a device or another special file");
  }
  // A negative size must stop here: cast to unsigned, -1 would become 18446744073709551615.
  if (!entry.sizeKnown || entry.size < 0) throw BackupError(name + " has no size");
  // Shifting by 30 bits turns bytes into GiB for the message: 2147483648 gives 2.
  if (uint64_t(entry.size) > kMaxFileBytes)
    throw BackupError(name + " claims " + std::to_string(entry.size) + " bytes, more than the " +
                      std::to_string(kMaxFileBytes >> 30) + " GiB a restore accepts for one file");
  return place;
}

// Reads the current entry to its end in pieces of at most 256 KiB, so memory use does not grow
// with the file. The result is the count of bytes delivered, whatever the header says. The sum is
// left open for the caller to finish, and the sink may be empty.
uint64_t ReadEntryData(ArchiveReader& reader, Sha256& sum, const std::function<void(const char*, size_t)>& sink) {
  std::vector<char> buffer(256 * 1024);
  uint64_t total = 0;
  while (size_t got = reader.Read(buffer.data(), buffer.size())) {
    sum.Update(buffer.data(), got);
    if (sink) sink(buffer.data(), got);
    total += got;
  }
  return total;
}

CheckedArchive CheckArchive(const std::string& file) {
  ArchiveReader reader(file);
  ArchiveReader::Entry entry;
  std::map<std::string, Seen> seen;
  std::optional<std::string> manifestText;
  CheckedArchive checked;
  size_t count = 0;
  while (reader.Next(entry)) {
    // The manifest counts too. Exactly kMaxEntries entries pass, and the next one throws.
    if (++count > kMaxEntries)
      throw BackupError("the archive holds more than " + std::to_string(kMaxEntries) + " entries");
    auto place = CheckEntryHeader(entry);
    if (!place) {
      if (manifestText) throw BackupError("the archive holds two manifests");
      manifestText = ReadManifest(reader, entry);
      continue;
    }
    // Adds the declared size, already capped for a single file, so an archive over the total limit
    // is refused before this entry is read.
    checked.totalBytes += uint64_t(entry.size);
    if (checked.totalBytes > kMaxTotalBytes)
      throw BackupError("the archive's files add up to more than the " + std::to_string(kMaxTotalBytes >> 30) +
                        " GiB a restore accepts");
    // A second entry of the same path would replace the first one's result in the map and hide it
    // from the comparison.
    if (seen.count(entry.path)) throw BackupError("the archive entry " + Quoted(entry.path) + " appears twice");
    Sha256 sum;
    uint64_t size = ReadEntryData(reader, sum);
    // A header that declares 1000 bytes with only 900 delivered ends here.
    if (size != uint64_t(entry.size)) throw BackupError("the archive entry " + Quoted(entry.path) + " is cut short");
    seen[entry.path] = {size, sum.HexDigest()};
  }
  if (!manifestText) throw BackupError("the archive holds no manifest: it is not a Quillery inventory backup");
  checked.manifest = Manifest::Parse(*manifestText);
  CheckAgainstManifest(checked.manifest, seen, checked);
  return checked;
}

}  // namespace backup
