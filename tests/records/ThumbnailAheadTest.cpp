/*
 * Checks that pictures rendered ahead on worker threads come out of Take in the order of the
 * paths, whichever worker finishes first. Files that cannot be rendered keep their place and
 * arrive as failed results, and Take returns false once the list is used up. The tests also
 * destroy the object with most pictures still untaken.
 */
#include <gtest/gtest.h>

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
      // The casts wrap at 256: photo 39 has 39 * 7 = 273, stored as 17. Colours still differ
      // between photos, and so do the widths.
      image.Allocate(64 + i, 48, imaging::Rgb{static_cast<uint8_t>(i * 7), 100, static_cast<uint8_t>(250 - i * 7)});
      paths.push_back(folder.Write("photo" + std::to_string(i) + ".jpg", fixtures::MakeJpeg(image)));
    }
    return paths;
  }

  // Belongs to the fixture, so it outlives the ThumbnailAhead local to each test and the workers'
  // source files stay in place while they run.
  testsupport::TempFolder folder;
};

TEST_F(ThumbnailAheadTest, HandsPicturesOverInTheOrderQueuedAsRenderingThemHereWould) {
  // More photos than kWindow, so the run goes on past one window's worth. The missing and broken
  // files sit near the front, where a skipped failure would shift every later picture.
  std::vector<std::string> paths = Photos(ThumbnailAhead::kWindow + 9);
  paths.insert(paths.begin() + 3, folder / "missing.jpg");
  paths.insert(paths.begin() + 5, folder.Write("broken.gif", "GIF89a and nothing more"));
  ThumbnailAhead ahead(paths, 40, 30, 3);
  for (const std::string& path : paths) {
    RenderedPicture got;
    ASSERT_TRUE(ahead.Take(got)) << path;
    const RenderedPicture here = ThumbnailAhead::Render(path, 40, 30);
    EXPECT_EQ(got.result.ok, here.result.ok) << path;
    EXPECT_EQ(got.result.messages, here.result.messages) << path;
    EXPECT_EQ(got.target.Jpeg(), here.target.Jpeg()) << path;
    EXPECT_EQ(fixtures::MaxDifference(got.target.Picture(), here.target.Picture()), 0) << path;
  }
  RenderedPicture none;
  EXPECT_FALSE(ahead.Take(none));
}

TEST_F(ThumbnailAheadTest, APictureThatExhaustsMemoryBecomesAMessageAndTheOthersComeThrough) {
  std::vector<std::string> paths = Photos(6);
  paths.insert(paths.begin() + 2, folder.Write("huge.jpg", "stands for a picture too big to decode"));
  // Out of memory on the worker thread, as a photo of a few gigapixels would run it.
  ThumbnailAhead ahead(paths, 40, 30, 3, [](const std::string& path, imaging::PictureTarget& target) {
    // An exception that escapes a thread's function ends the whole program, so this one has to be
    // caught on the worker and handed over as a result.
    if (path.find("huge") != std::string::npos) throw std::bad_alloc();
    return imaging::LoadPictureFile(path, target);
  });
  for (const std::string& path : paths) {
    RenderedPicture got;
    ASSERT_TRUE(ahead.Take(got)) << path;
    const bool huge = path.find("huge") != std::string::npos;
    EXPECT_EQ(got.result.ok, !huge) << path;
    if (huge) {
      ASSERT_EQ(got.result.messages.size(), 1u);
      // Finding the text at position 0 makes this a starts-with test; the reason after the path is
      // left open.
      EXPECT_EQ(got.result.messages[0].rfind("Error Bitmap not created in CreateThumb. " + path + ": ", 0), 0u)
          << got.result.messages[0];
    }
  }
}

TEST_F(ThumbnailAheadTest, StoppingEarlyLeavesNoWorkerBehind) {
  for (size_t workers : {1u, 2u, 8u}) {
    // Each pass destroys the object with 39 of 40 pictures untaken; a worker still waiting to hand
    // one over would hang the test here.
    ThumbnailAhead ahead(Photos(40), 40, 30, workers);
    RenderedPicture first;
    ASSERT_TRUE(ahead.Take(first));
    EXPECT_TRUE(first.result.ok);
  }
  // Nothing queued: nothing to take, and no thread to wait for.
  ThumbnailAhead empty({}, 40, 30, 4);
  RenderedPicture none;
  EXPECT_FALSE(empty.Take(none));
}

}  // namespace
}  // namespace records
