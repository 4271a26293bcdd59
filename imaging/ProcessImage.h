// ProcessImage: a picture file or thumbnail stream made into a 24-bit bitmap of the picture's own
// size and its device-independent form, for printing a whole picture and for reports.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "imaging/DeviceIndependentPicture.h"
#include "imaging/PictureMessages.h"
#include "imaging/RgbImage.h"

namespace imaging {

class ProcessImage {
 public:
  // An empty bitmap.
  ProcessImage() = default;
  // Loads the file at once; on failure LoadResult() ends with "Error in Loading Image File".
  explicit ProcessImage(const std::string& path);

  // False without a message when the file does not exist; a file that exists but cannot be
  // converted adds "Error Converting Image file to Bitmap.".
  PictureResult LoadImageFile(const std::string& path);

  // Decodes stream by upperExtension into the bitmap (".TIF", ".TIFF" and unknown kinds leave it as
  // it is) and makes the device-independent picture ("Bitmap load error" when that fails).
  PictureResult ConvertToBitmap(std::span<const uint8_t> stream, std::string_view upperExtension);

  const RgbImage& Bitmap() const { return bitmap_; }
  const DeviceIndependentPicture& DevicePicture() const { return devicePicture_; }
  const std::string& FileName() const { return fileName_; }
  const PictureResult& LoadResult() const { return loadResult_; }

 private:
  RgbImage bitmap_;
  DeviceIndependentPicture devicePicture_;
  std::string fileName_;
  PictureResult loadResult_ = PictureResult::Success();
};

}  // namespace imaging
