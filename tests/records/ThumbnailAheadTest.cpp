#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <memory>
#include <thread>

#include "imaging/JpegCodec.h"
#include "records/ThumbnailAhead.h"
#include "tests/imaging/ImageFixtures.h"
#include "tests/support/TempFolder.h"

namespace records {
namespace {

class ThumbnailAheadTest : public ::testing::Test {
 protected:
  // Photos of different colours, so each rendering shows which file it came from.
  std::vector<std::string> Photos(int count) {
    std::vector<std::string> paths;
    for (int i = 0; i < count; ++i) {
      imaging::RgbImage image;
      image.Allocate(64 + i, 48, imaging::Rgb{static_cast<uint8_t>(i * 7), 100, static_cast<uint8_t>(250 - i * 7)});
      paths.push_back(folder.Write("photo" + std::to_string(i) + ".jpg", fixtures::MakeJpeg(image)));
    }
    return paths;
  }

  testsupport::TempFolder folder;
};

// A take that never returns fails here, within a bound, rather than holding the whole run until
// the test driver's own timeout names nothing.
bool TakeWithin(ThumbnailAhead& ahead, RenderedPicture& picture) {
  auto taking = std::make_shared<std::promise<bool>>();
  std::future<bool> taken = taking->get_future();
  std::thread([&ahead, &picture, taking] { taking->set_value(ahead.Take(picture)); }).detach();
  if (taken.wait_for(std::chrono::seconds(20)) != std::future_status::ready) {
    std::fprintf(stderr, "ThumbnailAhead::Take has not returned after 20 s: a worker never handed its picture over\n");
    std::fflush(stderr);
    std::_Exit(1);  // the stuck taker still refers to `ahead`, so nothing may unwind past it
  }
  return taken.get();
}

TEST_F(ThumbnailAheadTest, HandsPicturesOverInTheOrderQueuedAsRenderingThemHereWould) {
  std::vector<std::string> paths = Photos(ThumbnailAhead::kWindow + 9);
  paths.insert(paths.begin() + 3, folder / "missing.jpg");
  paths.insert(paths.begin() + 5, folder.Write("broken.gif", "GIF89a and nothing more"));
  ThumbnailAhead ahead(paths, 40, 30, 3);
  for (const std::string& path : paths) {
    RenderedPicture got;
    ASSERT_TRUE(TakeWithin(ahead, got)) << path;
    const RenderedPicture here = ThumbnailAhead::Render(path, 40, 30);
    EXPECT_EQ(got.result.ok, here.result.ok) << path;
    EXPECT_EQ(got.result.messages, here.result.messages) << path;
    EXPECT_EQ(got.target.Jpeg(), here.target.Jpeg()) << path;
    EXPECT_EQ(fixtures::MaxDifference(got.target.Picture(), here.target.Picture()), 0) << path;
  }
  RenderedPicture none;
  EXPECT_FALSE(TakeWithin(ahead, none));
}

TEST_F(ThumbnailAheadTest, APictureThatExhaustsMemoryBecomesAMessageAndTheOthersComeThrough) {
  std::vector<std::string> paths = Photos(6);
  paths.insert(paths.begin() + 2, folder.Write("huge.jpg", "stands for a picture too big to decode"));
  // Out of memory on the worker thread, as a photo of a few gigapixels would run it.
  ThumbnailAhead ahead(paths, 40, 30, 3, [](const std::string& path, imaging::PictureTarget& target) {
    if (path.find("huge") != std::string::npos) throw std::bad_alloc();
    return imaging::LoadPictureFile(path, target);
  });
  for (const std::string& path : paths) {
    RenderedPicture got;
    ASSERT_TRUE(TakeWithin(ahead, got)) << path;
    const bool huge = path.find("huge") != std::string::npos;
    EXPECT_EQ(got.result.ok, !huge) << path;
    if (huge) {
      ASSERT_EQ(got.result.messages.size(), 1u);
      EXPECT_EQ(got.result.messages[0].rfind("Error Bitmap not created in CreateThumb. " + path + ": ", 0), 0u)
          << got.result.messages[0];
    }
  }
}

TEST_F(ThumbnailAheadTest, StoppingEarlyLeavesNoWorkerBehind) {
  for (size_t workers : {1u, 2u, 8u}) {
    ThumbnailAhead ahead(Photos(40), 40, 30, workers);
    RenderedPicture first;
    ASSERT_TRUE(TakeWithin(ahead, first));
    EXPECT_TRUE(first.result.ok);
  }
  // Nothing queued: nothing to take, and no thread to wait for.
  ThumbnailAhead empty({}, 40, 30, 4);
  RenderedPicture none;
  EXPECT_FALSE(TakeWithin(empty, none));
}

}  // namespace
}  // namespace records
