/*
 * Hands a picture's bytes to the decoder for its kind and brings the results to one form: the JPEG
 * decoder fills the whole result itself, while the others fill only the image, whose dimensions
 * then become the picture's size.
 */
#include "imaging/PictureDecoder.h"

#include "imaging/BmpDecoder.h"
#include "imaging/GifDecoder.h"
#include "imaging/IcoDecoder.h"
#include "imaging/JpegCodec.h"
#include "imaging/Metafile.h"

namespace imaging {

bool DecodePicture(PictureKind kind, const uint8_t* data, size_t size, DecodedPicture& out, std::string& error,
                   const DecodeOptions& options) {
  out = DecodedPicture{};
  if (size == 0) {
    error = "empty file";
    return false;
  }
  bool ok = false;
  switch (kind) {
    case PictureKind::kJpeg:
      // Skips the shared ending, which would replace the size set by DecodeJpeg with the
      // dimensions of an image that may have been reduced.
      return DecodeJpeg(data, size, out, error, options.wanted, options.limits);
    case PictureKind::kGif:
      ok = DecodeGif(data, size, out.image, error, options.limits);
      break;
    case PictureKind::kBitmap:
      ok = DecodeBmp(data, size, out.image, error, options.limits);
      break;
    case PictureKind::kIcon:
      ok = DecodeIco(data, size, out.image, error, options.limits);
      break;
    case PictureKind::kMetafile:
      ok = DecodeMetafile(data, size, out.image, error, options.limits);
      break;
    case PictureKind::kNone:
      error = "not a decoded picture kind";
      return false;
  }
  if (!ok) {
    // Drops whatever a decoder had drawn before it failed.
    out.image.Clear();
    return false;
  }
  out.size = {out.image.Width(), out.image.Height()};
  return true;
}

}  // namespace imaging
