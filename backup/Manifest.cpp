/*
 * Writes a manifest as text and reads it back. Format and Parse are two halves of one grammar, so
 * a change to either needs the same change in the other. Parse cuts off a line at a time, takes
 * its first word as the kind of item and refuses what it does not know.
 */
#include "backup/Manifest.h"

#include <charconv>

#include "backup/BackupError.h"

namespace backup {

namespace {

constexpr std::string_view kHeader = "quillery inventory backup 1";

// Lower case only, as Sha256::HexDigest prints it: a restore compares the sums as strings, so
// upper-case digits would never match.
bool IsHexDigest(std::string_view text) {
  if (text.size() != 64) return false;
  for (char c : text)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  return true;
}

bool ReadSize(std::string_view text, uint64_t& size) {
  // The largest 64-bit size, 18446744073709551615, has 20 digits. A larger 20-digit number fails
  // in from_chars, and 12x fails because the end is not reached.
  if (text.empty() || text.size() > 20) return false;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), size);
  return error == std::errc() && end == text.data() + text.size();
}

// Splits off the text before the first blank.
std::string_view TakeWord(std::string_view& rest) {
  size_t blank = rest.find(' ');
  std::string_view word = rest.substr(0, blank);
  rest = blank == std::string_view::npos ? std::string_view() : rest.substr(blank + 1);
  return word;
}

}  // namespace

// Nothing is escaped. Names and paths stand last on their line, so blanks in them survive, but
// they must hold no line break.
std::string Manifest::Format() const {
  std::string text = std::string(kHeader) + "\nname " + name + "\n";
  for (const std::string& folder : folders) text += "folder " + folder + "\n";
  for (const ManifestFile& file : files)
    text += "file " + file.sha256 + " " + std::to_string(file.size) + " " + file.path + "\n";
  return text;
}

Manifest Manifest::Parse(std::string_view text) {
  Manifest manifest;
  bool named = false;
  size_t lineNumber = 0;
  while (!text.empty()) {
    size_t newline = text.find('\n');
    // A cut-off last line is refused, since a shortened path could still read.
    if (newline == std::string_view::npos) throw BackupError("the manifest does not end with a new line");
    std::string_view line = text.substr(0, newline);
    text.remove_prefix(newline + 1);
    ++lineNumber;
    auto bad = [&] { return BackupError("line " + std::to_string(lineNumber) + " of the manifest does not read"); };
    if (lineNumber == 1) {
      if (line != kHeader) throw BackupError("the archive is not a Quillery inventory backup (unknown manifest)");
      continue;
    }
    std::string_view rest = line;
    std::string_view kind = TakeWord(rest);
    // A second name line falls through to the last branch and is refused.
    if (kind == "name" && !named) {
      manifest.name = std::string(rest);
      named = true;
    } else if (kind == "folder" && !rest.empty()) {
      manifest.folders.emplace_back(rest);
    } else if (kind == "file") {
      ManifestFile file;
      std::string_view sum = TakeWord(rest);
      std::string_view size = TakeWord(rest);
      if (!IsHexDigest(sum) || !ReadSize(size, file.size) || rest.empty()) throw bad();
      file.sha256 = std::string(sum);
      file.path = std::string(rest);
      manifest.files.push_back(std::move(file));
    } else {
      throw bad();
    }
  }
  if (lineNumber == 0) throw BackupError("the archive is not a Quillery inventory backup (empty manifest)");
  if (!named) throw BackupError("the manifest names no inventory");
  return manifest;
}

}  // namespace backup
