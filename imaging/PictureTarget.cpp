/*
 * Prefers the JPEG stream already held, which spares the picture a second lossy encoding.
 */
#include "imaging/PictureTarget.h"

#include "imaging/JpegCodec.h"

namespace imaging {

std::vector<uint8_t> PictureTarget::ThumbnailStream() const {
  if (!jpeg_.empty()) return jpeg_;
  std::vector<uint8_t> stream;
  if (!picture_.Empty()) EncodeJpeg(picture_, stream);
  return stream;
}

}  // namespace imaging
