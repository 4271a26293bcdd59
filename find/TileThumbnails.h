// The pictures of the found-pictures tiles, drawn from the thumbnails stored in the Images table
// (never from the picture files, so a page costs one small JPEG per tile). A page opens the table
// once, looks each record's first picture up by the "InvID" index and closes it again, so the
// record form's own use of the table is never disturbed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "find/PicturePages.h"
#include "imaging/RgbImage.h"

namespace ff {
class TffTable;
}

namespace find {

class TileThumbnails {
 public:
  static constexpr const char* kCannotOpenImages = "Error, Cannot open Images table.";

  TileThumbnails(ff::TffTable& images, const TileClass& tiles) : images_(images), tiles_(tiles) {}
  ~TileThumbnails() { Close(); }
  TileThumbnails(const TileThumbnails&) = delete;
  TileThumbnails& operator=(const TileThumbnails&) = delete;

  // Opens the table for a page; false when it cannot be (the caller shows kCannotOpenImages).
  bool Open();
  void Close();
  // The tile picture of the record's first picture: the stored thumbnail fitted to the tile by
  // height up to square and by width beyond, cut off at the tile's edges. Empty when the record
  // has no picture or its thumbnail cannot be read; the first such failure's messages are kept.
  imaging::RgbImage Draw(int32_t recordID);
  // The messages of the first thumbnail of the page that could not be drawn, then forgotten.
  std::vector<std::string> TakeMessages() { return std::move(messages_); }

 private:
  std::string FirstThumbnail(int32_t recordID);

  ff::TffTable& images_;
  TileClass tiles_;
  bool opened_ = false;
  std::vector<std::string> messages_;
};

}  // namespace find
