// How a record's pictures are named: the type kept in the Images table, the copy's file in the
// Images folder, and the number a new picture gets. No Qt, no database.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace inventory {

class PictureNaming {
 public:
  // GraphicType holds at most this many characters.
  static constexpr size_t kGraphicTypeLength = 4;

  // The extension of a chosen file as it is stored in GraphicType and used in the copy's name, so
  // the two always agree: ".jpeg" and ".tiff" become ".jpg" and ".tif" (in the file's own letter
  // case), any other extension longer than four characters is cut to four. Shorter ones are kept
  // as written ("" when the name has no extension).
  static std::string StoredGraphicType(std::string_view path);
  // Why a file named in an import cannot give its picture's type (no extension, or one of other
  // characters than letters and digits), worded to follow the quoted name; nothing when it can.
  // The type it then gets is StoredGraphicType's, as if a person had chosen the file.
  static std::optional<std::string> ImportTypeProblem(std::string_view name);

  // ImagesFolder + "/" + ID + "_" + SecID + GraphicType (the type trimmed of blanks), the numbers
  // in decimal. Nothing when the type could lead outside the Images folder (a slash or a NUL in a
  // row written by something else): such a picture is treated as having no file.
  // "17_2.jpg": ID + "_" + SecID + GraphicType (trimmed of blanks), the name alone.
  static std::string PictureFileName(int32_t id, int32_t secID, std::string_view graphicType);
  static std::optional<std::string> PictureFile(const std::string& imagesFolder, int32_t id, int32_t secID,
                                                std::string_view graphicType);

  // The number of a record's next picture: its highest SecID + 1, or 1 when it has none; 0 (no
  // picture may have it) when the numbers have run out.
  static int32_t NextSecID(std::optional<int32_t> highestSecID);
};

}  // namespace inventory
