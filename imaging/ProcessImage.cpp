/*
 * Takes a picture from file to bitmap to device-independent form, each step running only if the
 * one before succeeded. Messages gather from the inside out: the conversion's own comes first,
 * then the loader's, then the constructor's.
 */
#include "imaging/ProcessImage.h"

#include <filesystem>
#include <vector>

#include "imaging/PictureDecoder.h"
#include "imaging/PictureKind.h"
#include "imaging/PictureLoading.h"

namespace imaging {

ProcessImage::ProcessImage(const std::string& path) {
  loadResult_ = LoadImageFile(path);
  if (!loadResult_) loadResult_.messages.push_back(kMsgErrorLoadingImageFile);
}

PictureResult ProcessImage::LoadImageFile(const std::string& path) {
  std::error_code ignored;
  // The error_code overload makes a failed lookup count as no file instead of throwing.
  if (!std::filesystem::is_regular_file(path, ignored)) {
    return PictureResult::Failed(PictureFailure::kFileUnreadable, {}, "file does not exist");
  }
  fileName_ = path;
  std::vector<uint8_t> bytes;
  std::string error;
  PictureResult result;
  if (ReadPictureFile(path, bytes, error)) {
    result = ConvertToBitmap(bytes, LoadingExtension(path));
  } else {
    result = PictureResult::Failed(PictureFailure::kFileUnreadable, {}, error);
  }
  if (!result) result.messages.push_back(kMsgErrorConvertingImageFile);
  return result;
}

PictureResult ProcessImage::ConvertToBitmap(std::span<const uint8_t> stream, std::string_view upperExtension) {
  const PictureKind kind = KindOfExtension(upperExtension);
  // For kNone the bitmap already held goes on to the step below, whatever the stream contains.
  if (kind != PictureKind::kNone) {
    DecodedPicture decoded;
    std::string error;
    if (!DecodePicture(kind, stream.data(), stream.size(), decoded, error)) {
      return PictureResult::Failed(PictureFailure::kDecode, {}, error);
    }
    // Moved in only after a successful decode, so a failed one keeps the earlier bitmap.
    bitmap_ = std::move(decoded.image);
  }
  if (!MakeDeviceIndependentPicture(bitmap_, devicePicture_)) {
    return PictureResult::Failed(PictureFailure::kBitmap, kMsgBitmapLoadError);
  }
  return PictureResult::Success();
}

}  // namespace imaging
