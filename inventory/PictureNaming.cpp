/*
 * Turns a chosen file's extension into the short type stored with a picture, and joins that type
 * with the two record numbers into a file name. Both must use the same type, or a stored row would
 * no longer lead to its copy. Everything is computed from the arguments alone; no file is touched.
 */
#include "inventory/PictureNaming.h"

#include <cctype>
#include <climits>

#include "imaging/PictureKind.h"

namespace inventory {

namespace {

// Drops blanks at both ends only; a text of blanks alone becomes empty.
std::string_view Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

}  // namespace

std::string PictureNaming::StoredGraphicType(std::string_view path) {
  std::string extension = imaging::ExtensionOf(path);
  if (extension.size() <= kGraphicTypeLength) return extension;
  const std::string upper = imaging::UpperExtension(extension);
  // ".jpeg" loses its "e", ".tiff" its second "f": the usual short names of those kinds.
  if (upper == ".JPEG") return extension.erase(3, 1);
  // Cutting is enough for ".tiff", which becomes ".tif", while ".jpeg" would have become ".jpe".
  return extension.substr(0, kGraphicTypeLength);
}

std::optional<std::string> PictureNaming::ImportTypeProblem(std::string_view name) {
  const std::string extension = imaging::ExtensionOf(name);
  // A lone dot is one character long and counts as no extension.
  if (extension.size() < 2) return "has no extension to keep as the picture's type";
  for (const char c : extension.substr(1))
    if (!std::isalnum(static_cast<unsigned char>(c))) return "has an extension that is not plain letters and digits";
  return std::nullopt;
}

std::string PictureNaming::PictureFileName(int32_t id, int32_t secID, std::string_view graphicType) {
  return std::to_string(id) + "_" + std::to_string(secID) + std::string(Trimmed(graphicType));
}

std::optional<std::string> PictureNaming::PictureFile(const std::string& imagesFolder, int32_t id, int32_t secID,
                                                      std::string_view graphicType) {
  const std::string_view type = Trimmed(graphicType);
  if (type.find('/') != std::string_view::npos || type.find('\0') != std::string_view::npos) return std::nullopt;
  std::string path = imagesFolder;
  if (!path.empty() && path.back() != '/') path += '/';
  return path + PictureFileName(id, secID, type);
}

// A highest of 2 gives 3; 0 is the refusal a caller must check for.
int32_t PictureNaming::NextSecID(std::optional<int32_t> highestSecID) {
  if (!highestSecID) return 1;
  // A table whose numbers have run out gets no further picture rather than a wrapped number.
  if (*highestSecID >= INT32_MAX || *highestSecID < 0) return 0;
  return *highestSecID + 1;
}

}  // namespace inventory
