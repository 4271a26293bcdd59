// What a picture operation draws into: an image area of a window (the record form's picture
// element, the viewer's picture area, a found-pictures tile) reduced to its size and its picture.
//
// The picture is either a JPEG image (made by CreateThumb or read from a stored thumbnail; Jpeg()
// holds its stream) or a plain bitmap (after ClearPicture; Jpeg() empty).
#pragma once

#include <cstdint>
#include <vector>

#include "imaging/RgbImage.h"

namespace imaging {

class PictureTarget {
 public:
  PictureTarget() = default;
  PictureTarget(int width, int height) : width_(width), height_(height) {}

  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetSize(int width, int height) {
    width_ = width;
    height_ = height;
  }

  const RgbImage& Picture() const { return picture_; }
  const std::vector<uint8_t>& Jpeg() const { return jpeg_; }
  void SetPicture(RgbImage picture, std::vector<uint8_t> jpeg = {}) {
    picture_ = std::move(picture);
    jpeg_ = std::move(jpeg);
  }

  // The picture as a JPEG stream for the Images table: its own stream when it is a JPEG image,
  // otherwise the bitmap encoded now, so that a stored thumbnail is always a JPEG even when the
  // picture could not be decoded and the area was only cleared. Empty when there is no picture.
  std::vector<uint8_t> ThumbnailStream() const;

 private:
  int width_ = 0;
  int height_ = 0;
  RgbImage picture_;
  std::vector<uint8_t> jpeg_;
};

}  // namespace imaging
