/*
 * Both ways of filling a target start by painting it white, so a failure on the way leaves a blank
 * area and not the previous picture. A file is read whole into memory and passed to CreateThumb; a
 * stored thumbnail is decoded directly and keeps its JPEG stream beside the image.
 */
#include "imaging/PictureLoading.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "imaging/JpegCodec.h"
#include "imaging/PictureKind.h"
#include "imaging/Thumbnail.h"

namespace imaging {

namespace {

struct FileCloser {
  // unique_ptr calls this only for a non-null pointer, so a failed fopen never reaches fclose.
  void operator()(std::FILE* file) const { std::fclose(file); }
};

std::string OpenError(const std::string& path, const char* reason) {
  return "Cannot open file \"" + path + "\". " + reason;
}

}  // namespace

bool ReadPictureFile(const std::string& path, std::vector<uint8_t>& bytes, std::string& error) {
  bytes.clear();
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
  if (!file) {
    error = OpenError(path, std::strerror(errno));
    return false;
  }
  if (std::fseek(file.get(), 0, SEEK_END) != 0) {
    error = OpenError(path, std::strerror(errno));
    return false;
  }
  const long size = std::ftell(file.get());
  // Must come before the cast below, which would turn -1 into a huge size and report the wrong
  // reason.
  if (size < 0) {
    error = OpenError(path, std::strerror(errno));
    return false;
  }
  if (static_cast<uint64_t>(size) > kMaxPictureFileBytes) {
    error = OpenError(path, "The file is too large.");
    return false;
  }
  std::rewind(file.get());
  bytes.resize(static_cast<size_t>(size));
  // An empty file skips the read and succeeds with no bytes; DecodePicture is what refuses it.
  if (size > 0 && std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) {
    error = OpenError(path, "The file could not be read.");
    bytes.clear();
    return false;
  }
  return true;
}

PictureResult LoadPictureFile(const std::string& path, PictureTarget& target) {
  const std::string extension = LoadingExtension(path);
  ClearPicture(target);
  std::vector<uint8_t> bytes;
  std::string error;
  if (!ReadPictureFile(path, bytes, error)) return PictureResult::Failed(PictureFailure::kFileUnreadable, error);
  return CreateThumb(bytes, target, target.Width(), target.Height(), extension, kWhite);
}

std::string ShowThumbnail(std::span<const uint8_t> thumbnail, const std::string& graphicType, PictureTarget& target) {
  ClearPicture(target);
  if (thumbnail.empty()) return "";
  DecodedPicture decoded;
  std::string error;
  if (DecodeJpeg(thumbnail.data(), thumbnail.size(), decoded, error)) {
    // Keeping a copy of the stored bytes lets ThumbnailStream give them back unchanged.
    target.SetPicture(std::move(decoded.image), std::vector<uint8_t>(thumbnail.begin(), thumbnail.end()));
  }
  return graphicType;
}

void ClearPicture(PictureTarget& target) {
  RgbImage white;
  white.Allocate(target.Width(), target.Height(), kWhite);
  // The omitted second argument also empties the old JPEG stream, which ThumbnailStream would
  // otherwise still return.
  target.SetPicture(std::move(white));
}

}  // namespace imaging
