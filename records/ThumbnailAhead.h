// Renders the pictures of a bulk load on worker threads, one per core, ahead of the file being
// stored, so the decoding (most of a photo's cost) overlaps the copy and the table work and its
// waits for the disk. Pictures are handed over in the order they were queued. Metafiles are drawn
// with the window system's painter and are rendered when taken, on the caller's thread. No Qt.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "imaging/PictureLoading.h"
#include "imaging/PictureMessages.h"
#include "imaging/PictureTarget.h"

namespace records {

struct RenderedPicture {
  imaging::PictureTarget target;
  imaging::PictureResult result;
};

class ThumbnailAhead {
 public:
  // At most this many pictures are rendered and waiting to be taken; each is only a thumbnail.
  static constexpr size_t kWindow = 16;

  // How a file is rendered into a target.
  using Loader = imaging::PictureResult (*)(const std::string& path, imaging::PictureTarget& target);

  // Renders the files at this size on `workers` threads (at least one).
  ThumbnailAhead(std::vector<std::string> paths, int width, int height, size_t workers,
                 Loader load = imaging::LoadPictureFile);
  // Stops the workers; a rendering under way is finished first.
  ~ThumbnailAhead();
  ThumbnailAhead(const ThumbnailAhead&) = delete;
  ThumbnailAhead& operator=(const ThumbnailAhead&) = delete;

  // As many workers as the machine has cores.
  static size_t Cores();

  // The next file's rendering, once it is done; false when every file was taken. Pending events
  // are processed while it waits.
  bool Take(RenderedPicture& picture);

  // LoadPictureFile into a fresh target of that size, on this thread. An exception (out of memory
  // on a huge picture, say) becomes a failed result with its message: on a worker thread it would
  // end the program.
  static RenderedPicture Render(const std::string& path, int width, int height, Loader load = imaging::LoadPictureFile);

 private:
  void Work();
  static bool RenderedWhenTaken(const std::string& path);

  const std::vector<std::string> paths_;
  const int width_;
  const int height_;
  const Loader load_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::optional<RenderedPicture>> done_;  // by file, until taken
  size_t nextToRender_ = 0;
  size_t nextToTake_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> workers_;
};

}  // namespace records
