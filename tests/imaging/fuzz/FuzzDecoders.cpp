// Every decoder (the metafile player included) and the whole thumbnail path must survive any bytes: no crash, no read
// out of bounds, no runaway memory (the pixel limit is lowered so each input runs quickly).
#include <cstddef>
#include <cstdint>
#include <string>

#include "imaging/DeviceIndependentPicture.h"
#include "imaging/PictureDecoder.h"
#include "imaging/PictureKind.h"
#include "imaging/Thumbnail.h"
#include "tests/imaging/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const uint8_t selector = data[0];
  ++data;
  --size;
  const std::string extension = fuzzinput::kExtensions[selector & 7];
  const imaging::ThumbFit fit = (selector & 8) ? imaging::ThumbFit::kTile : imaging::ThumbFit::kLetterbox;
  const int width = 1 + (selector >> 4) * 16;
  const int height = 1 + width * 2 / 3;
  const imaging::DecodeLimits limits{uint64_t{1} << 22};

  imaging::PictureTarget target(width, height);
  imaging::CreateThumb({data, size}, target, width, height, extension, imaging::kWhite, fit, limits);

  imaging::DecodeOptions options;
  options.limits = limits;
  imaging::DecodedPicture decoded;
  std::string error;
  if (imaging::DecodePicture(imaging::KindOfExtension(extension), data, size, decoded, error, options)) {
    imaging::DeviceIndependentPicture picture;
    imaging::MakeDeviceIndependentPicture(decoded.image, picture);
  }
  return 0;
}
