// Writes tar archives byte by byte, as a hostile or careless program could: any name, any entry
// type, any size claim, and a manifest that may or may not tell the truth.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "backup/ArchiveLayout.h"
#include "backup/Manifest.h"
#include "backup/Sha256.h"

namespace backuptest {

struct TarEntry {
  TarEntry(std::string name, std::string data, char type = '0', std::string link = "")
      : name(std::move(name)), data(std::move(data)), type(type), link(std::move(link)) {}

  std::string name;
  std::string data;
  char type = '0';  // '0' file, '1' hard link, '2' symbolic link, '3' device, '5' folder
  std::string link;
  std::optional<uint64_t> claimedSize;    // a size in the header other than the data's
  bool listed = true;                     // appears in the manifest
  bool present = true;                    // appears in the archive
  std::optional<std::string> listedData;  // the manifest's sum and size are of these bytes instead
};

class TarBuilder {
 public:
  void Add(const TarEntry& entry) {
    Header(entry.name, entry.type, entry.link, entry.claimedSize.value_or(entry.data.size()));
    if (entry.claimedSize) return;  // the claim is all there is
    bytes_ += entry.data;
    bytes_.append((512 - entry.data.size() % 512) % 512, '\0');
  }

  // The archive as a backup would write it around these entries: a manifest naming the listed
  // regular files, and the end blocks.
  std::string Archive(const std::vector<TarEntry>& entries, const std::string& name = "Coin Box",
                      bool withManifest = true) {
    backup::Manifest manifest;
    manifest.name = name;
    for (const TarEntry& entry : entries) {
      if (entry.present) Add(entry);
      if (!entry.listed || entry.type != '0') continue;
      const std::string& listed = entry.listedData.value_or(entry.data);
      manifest.files.push_back({entry.name, listed.size(), backup::Sha256::Of(listed)});
    }
    if (withManifest) Add({backup::kManifestEntry, manifest.Format()});
    bytes_.append(1024, '\0');
    return bytes_;
  }

 private:
  static void Octal(char* field, size_t width, uint64_t value) {
    std::snprintf(field, width, "%0*llo", int(width - 1), static_cast<unsigned long long>(value));
  }

  void Header(const std::string& name, char type, const std::string& link, uint64_t size) {
    char h[512] = {};
    std::memcpy(h, name.data(), std::min<size_t>(name.size(), 100));
    Octal(h + 100, 8, 0644);
    Octal(h + 108, 8, 0);
    Octal(h + 116, 8, 0);
    if (size < (uint64_t{1} << 33)) {
      Octal(h + 124, 12, size);
    } else {  // base-256, for sizes octal cannot hold
      h[124] = char(0x80);
      for (int i = 0; i < 8; ++i) h[135 - i] = char((size >> (8 * i)) & 0xFF);
    }
    Octal(h + 136, 12, 1700000000);
    h[156] = type;
    std::memcpy(h + 157, link.data(), std::min<size_t>(link.size(), 100));
    std::memcpy(h + 257, "ustar", 6);
    std::memcpy(h + 263, "00", 2);
    std::memset(h + 148, ' ', 8);
    unsigned sum = 0;
    for (unsigned char c : h) sum += c;
    std::snprintf(h + 148, 8, "%06o", sum);
    bytes_.append(h, sizeof h);
  }

  std::string bytes_;
};

}  // namespace backuptest
