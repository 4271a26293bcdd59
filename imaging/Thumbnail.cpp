/*
 * Checks the size asked for, decodes the stream, draws the picture onto a background bitmap,
 * encodes that as JPEG and hands both to the target. A failing step returns its own result before
 * SetPicture is reached, so this code leaves the target's picture alone until everything has
 * worked. ThumbPlacement serves twice: in the decoder's callback, to say what size is wanted, and
 * again for the drawing itself.
 */
#include "imaging/Thumbnail.h"

#include <string>
#include <vector>

#include "imaging/JpegCodec.h"
#include "imaging/PictureDecoder.h"
#include "imaging/PictureKind.h"

namespace imaging {

int PictureAspect(int64_t width, int64_t height) {
  if (height < 1) return 100;
  return static_cast<int>(width * 100 / height);
}

DrawRect ThumbPlacement(int64_t a, int64_t r, int width, int height, ThumbFit fit) {
  // With a = 133, r = 200 and a 200 x 100 bitmap, letter-box fits by height: 133 x 100 at left 33.
  // A tile fits by width instead: 200 x 150 at top -25, and the negative top is what crops it.
  const bool byHeight = a == 0 || (fit == ThumbFit::kLetterbox ? a < r : a <= 100);
  DrawRect rect;
  if (byHeight) {
    rect.height = height;
    rect.width = static_cast<int>(int64_t{height} * a / 100);
    rect.left = static_cast<int>((int64_t{width} - rect.width) / 2);
  } else {
    rect.width = width;
    rect.height = static_cast<int>(int64_t{width} * 100 / a);
    rect.top = static_cast<int>((int64_t{height} - rect.height) / 2);
  }
  return rect;
}

PictureResult CreateThumb(std::span<const uint8_t> stream, PictureTarget& target, int width, int height,
                          std::string_view upperExtension, Rgb background, ThumbFit fit, const DecodeLimits& limits) {
  PictureResult sizeCheck = PictureResult::Failed(PictureFailure::kInvalidSize, {});
  if (width <= 0) sizeCheck.messages.push_back(kMsgInvalidThumbWidth);
  if (height < 1) sizeCheck.messages.push_back(kMsgInvalidThumbHeight);
  if (!sizeCheck.messages.empty()) return sizeCheck;

  // R comes from the target's own size; a target without one is taken to be W x H.
  const int64_t targetW = target.Height() >= 1 ? target.Width() : width;
  // Height has passed the check above, so the divisor is at least 1 whichever side is chosen.
  const int64_t targetH = target.Height() >= 1 ? target.Height() : height;
  const int64_t r = targetW * 100 / targetH;

  const PictureKind kind = KindOfExtension(upperExtension);
  DecodedPicture decoded;
  if (kind != PictureKind::kNone) {
    DecodeOptions options;
    options.limits = limits;
    options.wanted = [&](PictureSize upright) {
      DrawRect rect = ThumbPlacement(PictureAspect(upright.width, upright.height), r, width, height, fit);
      return PictureSize{rect.width, rect.height};
    };
    std::string error;
    if (!DecodePicture(kind, stream.data(), stream.size(), decoded, error, options)) {
      return PictureResult::Failed(PictureFailure::kDecode, kMsgThumbNotDecoded, error);
    }
  }

  // With no known kind nothing was decoded: a = 0 gives a rectangle of no width, and the thumbnail
  // is plain background.
  const int a = kind == PictureKind::kNone ? 0 : PictureAspect(decoded.size.width, decoded.size.height);
  RgbImage bitmap;
  if (!bitmap.Allocate(width, height, background, limits.maxPixels)) {
    return PictureResult::Failed(PictureFailure::kBitmap, kMsgThumbBitmapFailed, "thumbnail size beyond the limit");
  }
  DrawStretched(decoded.image, bitmap, ThumbPlacement(a, r, width, height, fit));
  std::vector<uint8_t> jpeg;
  if (!EncodeJpeg(bitmap, jpeg)) {
    return PictureResult::Failed(PictureFailure::kBitmap, kMsgThumbBitmapFailed, "JPEG encoding failed");
  }
  // The bitmap is moved away here, so encoding has to come first.
  target.SetPicture(std::move(bitmap), std::move(jpeg));
  return PictureResult::Success();
}

}  // namespace imaging
