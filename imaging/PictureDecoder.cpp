#include "imaging/PictureDecoder.h"

#include <cstdint>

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
    out.image.Clear();
    return false;
  }
  out.size = {out.image.Width(), out.image.Height()};
  return true;
}

bool ReadPictureSize(PictureKind kind, const uint8_t* data, size_t size, PictureSize& upright, std::string& error) {
  if (kind == PictureKind::kGif && size > 0) {
    int64_t width = 0, height = 0;
    if (!ReadGifSize(data, size, width, height, error)) return false;
    if (width > INT32_MAX || height > INT32_MAX) {
      error = "GIF: screen size out of range";
      return false;
    }
    upright = {int(width), int(height)};
    return true;
  }
  DecodeOptions options;
  options.wanted = [](PictureSize) { return PictureSize{1, 1}; };  // the smallest scale will do
  DecodedPicture decoded;
  if (!DecodePicture(kind, data, size, decoded, error, options)) return false;
  upright = decoded.size;
  return true;
}

}  // namespace imaging
