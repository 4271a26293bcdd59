// TProcessImage: a picture made into a bitmap (the picture core does the decoding) and printed
// whole on one page, fitted and centred, with the "Printing" abort window showing progress.
// Messages go to the person through the message service.
#pragma once

#include <QString>
#include <cstdint>
#include <span>
#include <string_view>

#include "imaging/ProcessImage.h"

namespace reports {

class TProcessImage {
 public:
  // Bands the picture is printed in: each is one step of progress and a chance to cancel.
  static constexpr int kPrintBands = 20;

  TProcessImage() = default;
  // Loads the file at once; a failure shows "Error in Loading Image File" (after "Error Converting
  // Image file to Bitmap." when the file could not be decoded).
  explicit TProcessImage(const QString& path);

  // False when the file does not exist or cannot be converted (the latter with its message).
  bool LoadImageFile(const QString& path);
  // Decodes stream by its upper-cased extension into the bitmap.
  bool ConvertToBitmap(std::span<const uint8_t> stream, std::string_view upperExtension);

  // Asks for a printer and prints the bitmap on one page, fitted and centred; ends with "Printing
  // Completed!" or, when drawing failed or the person cancelled, "User abort or other error!".
  void PrintWholePicture();

  const imaging::RgbImage& Bitmap() const { return image_.Bitmap(); }

 private:
  imaging::ProcessImage image_;
};

}  // namespace reports
