#include "records/ThumbnailAhead.h"

#include <malloc.h>

#include <algorithm>

#include "imaging/PictureKind.h"
#include "imaging/PictureLoading.h"
#include "platform/PendingEvents.h"

namespace records {

namespace {

constexpr std::chrono::milliseconds kWaitSlice{20};

// A photo's decoder takes buffers of several megabytes. Left to itself the allocator maps them
// afresh for each photo and unmaps them after, and faulting the fresh pages in costs about as much
// as the decoding; kept, they are reused by the next photo.
void KeepLargeBuffersMapped() {
  static std::once_flag once;
  std::call_once(once, [] {
    mallopt(M_MMAP_THRESHOLD, 32 << 20);
    mallopt(M_TRIM_THRESHOLD, 256 << 20);
  });
}

}  // namespace

ThumbnailAhead::ThumbnailAhead(std::vector<std::string> paths, int width, int height, size_t workers, Loader load)
    : paths_(std::move(paths)), width_(width), height_(height), load_(load), done_(paths_.size()) {
  KeepLargeBuffersMapped();
  const size_t count = std::min(std::max<size_t>(workers, 1), paths_.size());
  for (size_t i = 0; i < count; ++i) workers_.emplace_back([this] { Work(); });
}

ThumbnailAhead::~ThumbnailAhead() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  changed_.notify_all();
  for (std::thread& worker : workers_) worker.join();
}

size_t ThumbnailAhead::Cores() { return std::max(1u, std::thread::hardware_concurrency()); }

RenderedPicture ThumbnailAhead::Render(const std::string& path, int width, int height, Loader load) {
  RenderedPicture rendered{imaging::PictureTarget(width, height), {}};
  std::string why;
  try {
    rendered.result = load(path, rendered.target);
    return rendered;
  } catch (const std::exception& error) {
    why = error.what();
  } catch (...) {
    why = "unknown error";
  }
  rendered.result = imaging::PictureResult::Failed(
      imaging::PictureFailure::kBitmap, std::string(imaging::kMsgThumbBitmapFailed) + " " + path + ": " + why, why);
  return rendered;
}

bool ThumbnailAhead::RenderedWhenTaken(const std::string& path) {
  return imaging::KindOfExtension(imaging::LoadingExtension(path)) == imaging::PictureKind::kMetafile;
}

void ThumbnailAhead::Work() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(
        lock, [this] { return stopping_ || nextToRender_ >= paths_.size() || nextToRender_ < nextToTake_ + kWindow; });
    if (stopping_ || nextToRender_ >= paths_.size()) return;
    const size_t file = nextToRender_++;
    if (RenderedWhenTaken(paths_[file])) continue;
    lock.unlock();
    RenderedPicture rendered = Render(paths_[file], width_, height_, load_);
    lock.lock();
    done_[file] = std::move(rendered);
    changed_.notify_all();
  }
}

bool ThumbnailAhead::Take(RenderedPicture& picture) {
  std::unique_lock lock(mutex_);
  if (nextToTake_ >= paths_.size()) return false;
  const size_t file = nextToTake_++;
  changed_.notify_all();
  if (RenderedWhenTaken(paths_[file])) {
    lock.unlock();
    picture = Render(paths_[file], width_, height_, load_);
    return true;
  }
  // A large photo takes a while to decode: the windows keep answering meanwhile.
  while (!changed_.wait_for(lock, kWaitSlice, [&] { return done_[file].has_value(); })) {
    lock.unlock();
    platform::ProcessPendingEvents();
    lock.lock();
  }
  picture = std::move(*done_[file]);
  done_[file].reset();
  return true;
}

}  // namespace records
