/*
 * Works on the path's text alone and never opens the file.
 */
#include "imaging/PictureKind.h"

namespace imaging {

std::string ExtensionOf(std::string_view path) {
  size_t nameStart = path.find_last_of("/\\");
  nameStart = nameStart == std::string_view::npos ? 0 : nameStart + 1;
  size_t dot = path.rfind('.');
  // A dot before the name belongs to a folder: "a.b/c" has its dot at 1 and its name at 4, so it
  // has no extension. In ".gif" both are 0, and the whole name counts as one.
  if (dot == std::string_view::npos || dot < nameStart) return {};
  return std::string(path.substr(dot));
}

std::string UpperExtension(std::string_view path) {
  std::string extension = ExtensionOf(path);
  for (char& c : extension) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return extension;
}

std::string LoadingExtension(std::string_view path) {
  std::string extension = UpperExtension(path);
  return extension == ".WMF" ? ".EMF" : extension;
}

// Matches exactly, so a lower-case ".gif" gives kNone.
PictureKind KindOfExtension(std::string_view x) {
  if (x == ".GIF") return PictureKind::kGif;
  if (x == ".EMF" || x == ".WMF") return PictureKind::kMetafile;
  if (x == ".JPG" || x == ".JPEG") return PictureKind::kJpeg;
  if (x == ".BMP") return PictureKind::kBitmap;
  if (x == ".ICO") return PictureKind::kIcon;
  return PictureKind::kNone;
}

}  // namespace imaging
