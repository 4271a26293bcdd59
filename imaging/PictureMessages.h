// The texts the picture operations give the user, and the result that carries them to the window
// that shows them (the core itself never shows anything, so it can run without a window system).
#pragma once

#include <string>
#include <vector>

namespace imaging {

inline constexpr const char* kMsgInvalidThumbWidth = "Invalid Thumbnail Width.";
inline constexpr const char* kMsgInvalidThumbHeight = "Invalid Thumbnail Height.";
inline constexpr const char* kMsgThumbNotDecoded = "Error JPEG/GIF/MetaFile not created in CreateThumb.";
inline constexpr const char* kMsgThumbBitmapFailed = "Error Bitmap not created in CreateThumb.";
inline constexpr const char* kMsgErrorLoadingImageFile = "Error in Loading Image File";
inline constexpr const char* kMsgErrorConvertingImageFile = "Error Converting Image file to Bitmap.";
inline constexpr const char* kMsgBitmapLoadError = "Bitmap load error";

enum class PictureFailure {
  kNone,
  kInvalidSize,     // thumbnail width or height not positive
  kFileUnreadable,  // the picture file could not be read
  kDecode,          // the picture could not be decoded
  kBitmap,          // the bitmap, its JPEG or its device-independent form could not be made
};

struct PictureResult {
  bool ok = false;
  PictureFailure failure = PictureFailure::kNone;
  std::vector<std::string> messages;  // to be shown in this order, each in its own box
  std::string detail;                 // why decoding failed, for logs and the command-line tool

  explicit operator bool() const { return ok; }

  static PictureResult Success() { return {true, PictureFailure::kNone, {}, {}}; }
  static PictureResult Failed(PictureFailure failure, std::string message, std::string detail = {}) {
    PictureResult result{false, failure, {}, std::move(detail)};
    if (!message.empty()) result.messages.push_back(std::move(message));
    return result;
  }
};

}  // namespace imaging
