// What a picture file is decoded as, decided by its extension alone (compared in upper case).
#pragma once

#include <string>
#include <string_view>

namespace imaging {

enum class PictureKind {
  kNone,      // not decoded: the thumbnail stays plain background
  kGif,       // ".GIF"
  kMetafile,  // ".EMF", ".WMF"
  kJpeg,      // ".JPG", ".JPEG"
  kBitmap,    // ".BMP"
  kIcon,      // ".ICO"
};

// The extension of the last component of path with its dot, as written ("" when there is none).
std::string ExtensionOf(std::string_view path);

// The extension upper-cased (ASCII letters).
std::string UpperExtension(std::string_view path);

// The upper-cased extension under which a file is loaded: ".WMF" becomes ".EMF".
std::string LoadingExtension(std::string_view path);

PictureKind KindOfExtension(std::string_view upperExtension);

}  // namespace imaging
